#include "songscan.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <new>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <wx/log.h>

#include "folderwalk.h"
#include "textread.h"

namespace
{
// Song files opened by the walk, in its order, for one reader to judge.
struct Job
{
    size_t first = 0;  // the walk's number of the first file
    std::vector<ReadOnlyFile> files;
};

struct Results
{
    std::vector<SongResult> songs;
    size_t bytes = 0;
};

size_t BytesOf(const SongResult& song)
{
    size_t chars = song.label.length();
    for (const auto& tag : song.tags)
        chars += tag.first.length() + tag.second.length() + 8;
    return chars * sizeof(wchar_t) + song.listKey.size() + sizeof(SongResult);
}

class TagList : public SongTagSink
{
public:
    explicit TagList(std::vector<std::pair<wxString, wxString>>& tags) : m_tags(tags) {}
    void AddTag(wxString name, wxString value) override
    {
        m_tags.emplace_back();
        m_tags.back().first.swap(name);
        m_tags.back().second.swap(value);
    }

private:
    std::vector<std::pair<wxString, wxString>>& m_tags;
};

void Judge(const TextFileLines& lines, const SongFilter& filter, SongResult& song, bool allTags = false)
{
    if (filter.mode == SongFilterMode::None)
        song.tags.reserve(16);  // a dozen tags is usual; growing copies every one
    TagList tags(song.tags);
    LabelLines from;
    song.listed =
        ReadSongHeader(lines, filter, filter.mode == SongFilterMode::None ? &tags : nullptr, song.label, &from);
    if (song.listed)
        song.origin = LabelOrigin(lines.EncodingOf(from.artist), from.artistLength, lines.EncodingOf(from.title));
    if (song.listed && allTags && filter.mode != SongFilterMode::None)
    {
        wxString label;
        ReadSongHeader(lines, SongFilter(), &tags, label);
    }
}

// The walk runs on one thread and opens the song files in its order; a few
// readers read and judge them, each a job at a time; the thread that runs
// the scan takes their results back in the walk's order, so tags are met
// in the same order as by one reader alone. Everything that waits on the
// way is bounded: open files by the number of jobs, results by bytes.
class SongScan : private SongFileSink
{
public:
    SongScan(const SongFilter& filter, SongReceiver& receiver) : m_filter(filter), m_receiver(receiver) {}

    bool Run(const wxString& folder);

private:
    // A cold disk, or a host's cache behind a virtual one, answers many
    // reads at once sooner than a few; the files are small. Where a reader
    // can ask for all files of its job before it reads the first, a few
    // readers keep many reads in flight, and switch far less between
    // threads than one reader per read in flight would; on Windows the
    // readers make no such request.
#ifdef __UNIX__
    static constexpr size_t kJobFiles = 32;
    static constexpr size_t kReaders = 4;
    static constexpr size_t kJobsWaiting = 4;
#else
    static constexpr size_t kJobFiles = 8;
    static constexpr size_t kReaders = 32;
    static constexpr size_t kJobsWaiting = 8;
#endif
    // read songs waiting for the list: enough to even out bursts, little
    // enough that a list busy with each song does not pile up a load's worth
    static constexpr size_t kResultBytes = size_t(8) << 20;
    static constexpr size_t kResultBatches = 1024;

    // the walk's side
    void Add(ReadOnlyFile&& file) override;
    bool FreeHandles() override;
    void Hand();
    // the readers' side
    void Read();
    void ReadJobs();
    bool Stopped() const override { return m_stop.load(std::memory_order_relaxed); }
    // with the mutex held
    bool RoomForResults() const { return m_done.size() < kResultBatches && m_doneBytes < kResultBytes; }
    void Stop();
    // any thread: memory ran out, so the scan stops and Run throws
    void OutOfMemory();
    void Take();

    const SongFilter& m_filter;
    SongReceiver& m_receiver;
    Job m_job;
    size_t m_found = 0;

    // Each side waits on its own condition and is woken only when what it
    // waits for may have come: waking every thread at every change cost
    // more than the handing over itself.
    std::mutex m_mutex;
    std::condition_variable m_walkerWakes;  // room for a job
    std::condition_variable m_readerWakes;  // a job, the end of the walk, room for results
    std::condition_variable m_takerWakes;   // the next results, or the last reader gone
    std::deque<Job> m_jobs;
    bool m_walked = false;
    size_t m_readersLeft = kReaders;
    size_t m_busyReaders = 0;  // with a job taken
    std::map<size_t, Results> m_done;  // by the number of their first file
    size_t m_doneBytes = 0;
    size_t m_next = 0;  // the number of the first file whose results are to be taken next
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_outOfMemory{false};
};

void SongScan::OutOfMemory()
{
    m_outOfMemory = true;
    Stop();
}

void SongScan::Stop()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_stop = true;
    m_walkerWakes.notify_all();
    m_readerWakes.notify_all();
    m_takerWakes.notify_all();
}

void SongScan::Add(ReadOnlyFile&& file)
{
    if (m_job.files.empty())
        m_job.first = m_found;
    m_job.files.push_back(std::move(file));
    ++m_found;
    if (m_job.files.size() >= kJobFiles)
        Hand();
}

void SongScan::Hand()
{
    if (m_job.files.empty())
        return;
    std::unique_lock<std::mutex> lock(m_mutex);
    m_walkerWakes.wait(lock, [this] { return m_jobs.size() < kJobsWaiting || Stopped(); });
    if (!Stopped())
        m_jobs.push_back(std::move(m_job));
    m_job = Job();
    m_readerWakes.notify_one();
}

// Hands the job over and waits until the readers have closed every file
// handed to them. (Only the Linux walk runs out of handles: Windows has
// them to spare by the million.)
bool SongScan::FreeHandles()
{
    Hand();
    std::unique_lock<std::mutex> lock(m_mutex);
    m_walkerWakes.wait(lock, [this] { return (m_jobs.empty() && m_busyReaders == 0) || Stopped(); });
    return !Stopped();
}

void SongScan::Read()
{
    try
    {
        ReadJobs();
    }
    catch (const std::bad_alloc&)
    {
        OutOfMemory();
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    if (--m_readersLeft == 0)
        m_takerWakes.notify_one();
}

void SongScan::ReadJobs()
{
    TextFileLines lines;
    for (;;)
    {
        Job job;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            // results waiting for an earlier job hold the reader back; the
            // earliest one is always taken already, so they can be
            m_readerWakes.wait(lock,
                               [this] { return Stopped() || ((!m_jobs.empty() || m_walked) && RoomForResults()); });
            if (Stopped() || m_jobs.empty())
                return;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
            ++m_busyReaders;
            m_walkerWakes.notify_one();
        }
        for (const ReadOnlyFile& file : job.files)
            file.Prefetch(kFirstTextPiece);
        Results results;
        results.songs.resize(job.files.size());
        for (size_t i = 0; i < job.files.size() && !Stopped(); ++i)
        {
            lines.Read(std::move(job.files[i]));
            Judge(lines, m_filter, results.songs[i], m_receiver.AllTags());
            m_receiver.Prepare(results.songs[i]);
            results.bytes += BytesOf(results.songs[i]);
        }
        lines.Read(ReadOnlyFile());
        std::lock_guard<std::mutex> lock(m_mutex);
        m_doneBytes += results.bytes;
        m_done.emplace(job.first, std::move(results));
        if (job.first == m_next)
            m_takerWakes.notify_one();
        if (--m_busyReaders == 0 && m_jobs.empty())
            m_walkerWakes.notify_one();  // every file handed over is closed
    }
}

bool SongScan::Run(const wxString& folder)
{
    std::vector<std::thread> threads;
    try
    {
        threads.reserve(kReaders + 1);
        threads.emplace_back([this, folder] {
            try
            {
                WalkSongFolder(folder, *this);
                Hand();
            }
            catch (const std::bad_alloc&)
            {
                OutOfMemory();
            }
            std::lock_guard<std::mutex> lock(m_mutex);
            m_walked = true;
            m_readerWakes.notify_all();
        });
        for (size_t i = 0; i < kReaders; ++i)
            threads.emplace_back([this] { Read(); });
    }
    catch (const std::exception&)
    {
        // no memory or no threads left to start one: the threads started
        // so far are stopped; any reader not started counts as gone
        OutOfMemory();
        std::lock_guard<std::mutex> lock(m_mutex);
        m_readersLeft -= threads.empty() ? kReaders : kReaders + 1 - threads.size();
    }
    bool going = !m_outOfMemory;
    if (going)
    {
        try
        {
            Take();
        }
        catch (const std::bad_alloc&)
        {
            OutOfMemory();
        }
        going = !Stopped();
    }
    for (std::thread& thread : threads)
        thread.join();
    if (m_outOfMemory)
        throw std::bad_alloc();
    return going;
}

// Takes the results in the walk's order until the readers are done or the
// receiver stops the scan.
void SongScan::Take()
{
    bool going = m_receiver.Continue();
    auto lastAsked = std::chrono::steady_clock::now();
    while (going)
    {
        Results results;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            const bool ready = m_takerWakes.wait_for(lock, std::chrono::milliseconds(100), [&] {
                return (!m_done.empty() && m_done.begin()->first == m_next) || m_readersLeft == 0;
            });
            if (ready && !m_done.empty() && m_done.begin()->first == m_next)
            {
                const bool full = !RoomForResults();
                results = std::move(m_done.begin()->second);
                m_done.erase(m_done.begin());
                m_doneBytes -= results.bytes;
                m_next += results.songs.size();
                if (full)
                    m_readerWakes.notify_all();
            }
            else if (ready)
            {
                return;  // every reader is done and nothing is left
            }
        }
        for (SongResult& song : results.songs)
            m_receiver.Take(song);
        const auto now = std::chrono::steady_clock::now();
        if (results.songs.empty() || now - lastAsked >= std::chrono::milliseconds(50))
        {
            lastAsked = now;
            going = m_receiver.Continue();
        }
    }
    Stop();
}
}

bool ScanSongFolder(const wxString& folder, const SongFilter& filter, SongReceiver& receiver)
{
    wxLogNull quiet;  // folders that cannot be opened simply yield nothing
    SongScan scan(filter, receiver);
    return scan.Run(folder);
}

void ScanSongFile(const wxString& path, const SongFilter& filter, SongReceiver& receiver)
{
    TextFileLines lines;
    lines.Read(path);
    SongResult song;
    Judge(lines, filter, song, receiver.AllTags());
    receiver.Prepare(song);
    receiver.Take(song);
}

namespace
{
class LabelCollector : public SongReceiver
{
public:
    LabelCollector(SongTagSink* tags, wxArrayString& labels) : m_tags(tags), m_labels(labels) {}
    void Take(SongResult& song) override
    {
        if (m_tags)
            for (const auto& tag : song.tags)
                m_tags->AddTag(tag.first, tag.second);
        if (song.listed)
            m_labels.Add(song.label);
    }

private:
    SongTagSink* m_tags;
    wxArrayString& m_labels;
};
}

void ScanSongFolder(const wxString& folder, const SongFilter& filter, SongTagSink* tags, wxArrayString& labels)
{
    LabelCollector collector(tags, labels);
    ScanSongFolder(folder, filter, collector);
}
