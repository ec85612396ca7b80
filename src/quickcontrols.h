// The toolkit's choice and check list, made to stay fast with tens of
// thousands of entries.
#ifndef DUZEDAZIZODAVA_QUICKCONTROLS_H
#define DUZEDAZIZODAVA_QUICKCONTROLS_H

#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

#include <wx/checklst.h>
#include <wx/choice.h>

#include "listorder.h"
#include "textfold.h"


// On GTK a choice's popup is normally a menu with one item per entry, and
// GTK builds that menu in quadratic time: filling a choice with 20,000
// values took minutes. Shown as a scrolling list instead (GTK's own list
// mode for combo boxes) the same choice fills in a fraction of a second,
// and such a long popup is easier to use as a list anyway.
//
// Many entries at once are added to and cleared from the choice's list
// while no view is attached to it: attached, the box and its popup list
// each handle every row one by one.
//
// Every row of the popup and the shown entry are one line high and as wide
// as the box, a longer text shortened in the middle; so no row is ever
// measured, and the popup knows its whole height before it opens (GTK
// would otherwise size its window for all rows, beyond what X allows).
// Choosing the entry already shown sends the choice event too, which GTK
// alone does not.
class QuickChoice : public wxChoice
{
public:
    QuickChoice(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style = 0);
    ~QuickChoice() override;

#ifdef __WXGTK__
    // the popup's list, once GTK has made it
    struct _GtkTreeView* PopupList() const;

protected:
    int DoInsertItems(const wxArrayStringsAdapter& items, unsigned int pos, void** clientData,
                      wxClientDataType type) override;
    void DoClear() override;
    void GTKInsertComboBoxTextItem(unsigned int n, const wxString& text) override;

private:
    // the cells as wide as the box's text room, the popup list ready;
    // estimate: guess the room before the box is laid out
    void FitCells(bool estimate);
    void OnPopupShown(bool shown);
    void NotePick(int row);

    static void PopupShownChanged(struct _GObject* combo, void* property, QuickChoice* self);
    static void Changed(struct _GtkComboBox* combo, QuickChoice* self);
    static int PopupEvent(struct _GtkWidget* list, union _GdkEvent* event, QuickChoice* self);
    static void Opening(struct _GtkWidget* combo, QuickChoice* self);
    static void Pressed(struct _GtkGesture* gesture, int presses, double x, double y, QuickChoice* self);
    static void ShownAllocated(struct _GtkWidget* shown, void* rect, QuickChoice* self);

    struct _GtkListStore* m_detached = nullptr;
    // of the cells and the popup's column; 0: not yet known
    int m_cellWidth = 0;
    int m_cellHeight = 0;
    struct _GtkTreeView* m_popupList = nullptr;
    // the row the user took in the open popup, -1: none yet
    int m_picked = -1;
    bool m_changedWhileShown = false;
#endif
};

// A sorted check list that stays quick with tens of thousands of entries.
// GTK measures the text of every row to learn its height and the list's
// width, again after each change of a row. Here every row has the height of
// one line and the list is as wide as its widest entry, estimated from the
// widths of its characters, so that no row needs measuring; many entries at
// once are added while the list's view is detached from its rows.
//
// Sorted, it orders its rows by ListSortKey (listorder.h), artist first:
// on GTK by its own comparison of the rows, on Windows by placing each row
// itself.
class QuickCheckListBox : public wxCheckListBox
{
public:
    QuickCheckListBox(wxWindow* parent, wxWindowID id, const wxSize& size, long style);
    ~QuickCheckListBox() override;

    // entries whose keys are made already, one for each, in order
    void AppendWithKeys(const wxArrayString& entries, std::vector<std::string>& keys);

#ifdef __WXGTK__
    // GTK compares a changed row with its neighbours whenever the list has
    // an order of its own, so each mark cost four lookups of a row: a mark
    // never moves a row, so the comparison answers at once here.
    void Check(unsigned int item, bool check = true) override;
#endif

protected:
#ifdef __WXGTK__
    int DoInsertItems(const wxArrayStringsAdapter& items, unsigned int pos, void** clientData,
                      wxClientDataType type) override;
    int DoInsertOneItem(const wxString& item, unsigned int pos) override;
    void DoClear() override;
#endif
#ifdef __WXMSW__
    WXDWORD MSWGetStyle(long style, WXDWORD* exstyle) const override;
    int DoInsertItems(const wxArrayStringsAdapter& items, unsigned int pos, void** clientData,
                      wxClientDataType type) override;
    void DoDeleteOneItem(unsigned int n) override;
    void DoClear() override;
#endif

private:
    // the given key of the entry being added, or one made now
    std::string TakeKey(const wxString& item);

    std::vector<std::string>* m_givenKeys = nullptr;
    size_t m_nextKey = 0;

#ifdef __WXGTK__
    static constexpr int kEntryColumn = 1;  // after the check boxes
    static int CompareRows(struct _GtkTreeModel* model, struct _GtkTreeIter* a, struct _GtkTreeIter* b, void* list);
    const char* KeyOf(struct _GtkTreeModel* model, struct _GtkTreeIter* iter);
    void Widen(const wxArrayStringsAdapter& items);
    double CharWidth(wxUniChar c);

    static void RowDeleted(struct _GtkTreeModel* model, struct _GtkTreePath* path, QuickCheckListBox* self);

    std::string m_pendingKey;
    bool m_pendingTaken = false;
    bool m_marking = false;
    // the row whose key was looked up last (a row appended is compared
    // with the one appended before it), until a row goes
    void* m_lastRow = nullptr;
    const char* m_lastKey = nullptr;
    int m_textWidth = 0;
    std::unordered_map<wxUniChar::value_type, double> m_charWidths;
#endif
#ifdef __WXMSW__
    std::vector<std::string> m_keys;  // of the rows, in their order
#endif
};

// Entries for a sorted check list, gathered by the thousand, each with its
// key (made where it is cheapest, on any thread), and appended at once in
// the list's own order, the quickest for the list to take. The entries are
// moved, never copied: wxString has no move constructor, and wxArrayString
// copies every string whenever it grows.
class SortedEntries
{
public:
    // swaps the entry in, leaving it empty
    void Add(wxString& entry, std::string&& key);
    size_t size() const { return m_entries.size(); }
    // and is empty again; order, if given, receives the entries' numbers
    // (in the order of adding) in the list's order, and tied whether each
    // has the key of the one before it there
    void AppendTo(wxCheckListBox* list, std::vector<uint32_t>* order = nullptr, std::vector<char>* tied = nullptr);

private:
    std::deque<wxString> m_entries;
    std::vector<std::string> m_keys;
};

// While one lives, the list's view is detached from its rows, so that
// changing many rows does not make the view handle each change; the rows
// shown and the selection are kept.
class BulkListChange
{
public:
    explicit BulkListChange(wxCheckListBox* list);
    ~BulkListChange();
    BulkListChange(const BulkListChange&) = delete;
    BulkListChange& operator=(const BulkListChange&) = delete;

private:
    wxCheckListBox* m_list;
#ifdef __WXGTK__
    struct _GtkTreeModel* m_model = nullptr;
    struct _GtkTreeRowReference* m_top = nullptr;
    struct _GtkTreeRowReference* m_selected = nullptr;
#endif
};

#endif
