#include "quickcontrols.h"

#include <algorithm>
#include <cstring>
#include <numeric>

#ifdef __WXMSW__
#include <wx/msw/wrapwin.h>
#endif

#ifdef __WXGTK__
#include <cmath>

#include <gtk/gtk.h>

namespace
{
// fewer entries than this go the toolkit's usual way
const unsigned int kBulk = 100;

// a check list's text column, after the column of its check boxes
GtkTreeViewColumn* TextColumn(GtkTreeView* view)
{
    return gtk_tree_view_get_column(view, static_cast<int>(gtk_tree_view_get_n_columns(view)) - 1);
}
}
#endif

void SortedEntries::Add(wxString& entry, std::string&& key)
{
    m_entries.emplace_back();
    m_entries.back().swap(entry);
    m_keys.push_back(std::move(key));
}

// GTK places a new row of a sorted list by comparing it with rows already
// there, each comparison fetching both rows from the model: a dozen for
// each of thousands of rows. A row that belongs after the last one takes a
// single comparison, so the entries go in in the order they will have, by
// the toolkit's own key. Entries with equal keys keep their order among
// themselves, and each such one goes in before the ones already there, as
// it would have: the list ends up exactly as it would have anyway. The keys
// come made: made here, on the toolkit's thread, they would cost what the
// order saves.
void SortedEntries::AppendTo(wxCheckListBox* list, std::vector<uint32_t>* listOrder, std::vector<char>* tied)
{
    std::vector<size_t> order(m_entries.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return m_keys[a] < m_keys[b]; });
    if (listOrder)
        listOrder->assign(order.begin(), order.end());
    if (tied)
    {
        tied->assign(order.size(), 0);
        for (size_t i = 1; i < order.size(); ++i)
            (*tied)[i] = m_keys[order[i]] == m_keys[order[i - 1]];
    }
    wxArrayString entries;
    std::vector<std::string> keys;
    entries.reserve(order.size());
    keys.reserve(order.size());
    for (size_t i : order)
    {
        entries.Add(wxString());
        entries.Last().swap(m_entries[i]);
        keys.push_back(std::move(m_keys[i]));
    }
    m_entries.clear();
    m_keys.clear();
    if (entries.empty())
        return;
    if (auto* quick = dynamic_cast<QuickCheckListBox*>(list))
        quick->AppendWithKeys(entries, keys);
    else
        list->Append(entries);
}

QuickChoice::QuickChoice(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
    : wxChoice(parent, id, pos, size, 0, nullptr, style)
{
#ifdef __WXGTK__
    GtkCssProvider* provider = gtk_css_provider_new();
    gtk_css_provider_load_from_data(provider, "combobox { -GtkComboBox-appears-as-list: 1; }", -1, nullptr);
    gtk_style_context_add_provider(gtk_widget_get_style_context(GetHandle()), GTK_STYLE_PROVIDER(provider),
                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    g_object_unref(provider);
    GList* cells = gtk_cell_layout_get_cells(GTK_CELL_LAYOUT(m_widget));
    for (GList* c = cells; c; c = c->next)
        if (GTK_IS_CELL_RENDERER_TEXT(c->data))
            g_object_set(c->data, "ellipsize", PANGO_ELLIPSIZE_MIDDLE, nullptr);
    g_list_free(cells);
    g_signal_connect(m_widget, "notify::popup-shown", G_CALLBACK(PopupShownChanged), this);
    g_signal_connect(m_widget, "changed", G_CALLBACK(Changed), this);
    // a click opens the popup straight away, the keys through the signal
    g_signal_connect(m_widget, "popup", G_CALLBACK(Opening), this);
    GtkGesture* press = gtk_gesture_multi_press_new(m_widget);
    gtk_event_controller_set_propagation_phase(GTK_EVENT_CONTROLLER(press), GTK_PHASE_CAPTURE);
    g_signal_connect(press, "pressed", G_CALLBACK(Pressed), this);
    g_object_set_data_full(G_OBJECT(m_widget), "dzz-press", press, g_object_unref);
    if (GtkWidget* shown = gtk_bin_get_child(GTK_BIN(m_widget)))
        g_signal_connect(shown, "size-allocate", G_CALLBACK(ShownAllocated), this);
#endif
}

// The toolkit's own destructor still clears the box, which GTK reports
// through the signals: by then this object is gone.
QuickChoice::~QuickChoice()
{
#ifdef __WXGTK__
    if (!m_widget)
        return;
    g_signal_handlers_disconnect_by_data(m_widget, this);
    if (GtkWidget* shown = gtk_bin_get_child(GTK_BIN(m_widget)))
        g_signal_handlers_disconnect_by_data(shown, this);
    if (gpointer press = g_object_get_data(G_OBJECT(m_widget), "dzz-press"))
        g_signal_handlers_disconnect_by_data(press, this);
    if (m_popupList)
        g_signal_handlers_disconnect_by_data(m_popupList, this);
#endif
}

#ifdef __WXGTK__
GtkTreeView* QuickChoice::PopupList() const
{
    AtkObject* popup = gtk_combo_box_get_popup_accessible(GTK_COMBO_BOX(m_widget));
    GtkWidget* list = popup ? gtk_accessible_get_widget(GTK_ACCESSIBLE(popup)) : nullptr;
    return list && GTK_IS_TREE_VIEW(list) ? GTK_TREE_VIEW(list) : nullptr;
}

void QuickChoice::FitCells(bool estimate)
{
    GtkWidget* shown = gtk_bin_get_child(GTK_BIN(m_widget));
    int width = shown ? gtk_widget_get_allocated_width(shown) : 0;
    // not yet laid out: the box's width less its arrow, as GTK draws it
    const int guess = std::max(GetSize().x - 40, 16);
    if (width <= 1)
        width = estimate || m_cellWidth ? guess : 0;
    GList* cells = gtk_cell_layout_get_cells(GTK_CELL_LAYOUT(m_widget));
    if (width > 0 && m_cellHeight == 0)
    {
        for (GList* c = cells; c; c = c->next)
        {
            int height = 0;
            gtk_cell_renderer_get_preferred_height(GTK_CELL_RENDERER(c->data), m_widget, nullptr, &height);
            m_cellHeight = std::max(m_cellHeight, height);
        }
    }
    if (width > 0 && width != m_cellWidth)
    {
        m_cellWidth = width;
        for (GList* c = cells; c; c = c->next)
            gtk_cell_renderer_set_fixed_size(GTK_CELL_RENDERER(c->data), width, m_cellHeight);
    }
    g_list_free(cells);
    if (width <= 0)
        width = guess;

    GtkTreeView* list = PopupList();
    if (!list)
        return;
    for (unsigned int i = 0; i < gtk_tree_view_get_n_columns(list); ++i)
    {
        GtkTreeViewColumn* column = gtk_tree_view_get_column(list, static_cast<int>(i));
        gtk_tree_view_column_set_sizing(column, GTK_TREE_VIEW_COLUMN_FIXED);
        gtk_tree_view_column_set_fixed_width(column, width);
    }
    if (list == m_popupList)
        return;
    m_popupList = list;
    // rows of one height, whose sum the list knows at once (see Opening)
    gtk_tree_view_set_fixed_height_mode(list, TRUE);
    g_signal_connect(list, "event", G_CALLBACK(PopupEvent), this);
}

// GTK measures a list of thousands of rows only bit by bit, and placed the
// popup by the part it had measured: past about 1,400 rows its window grew
// taller than X allows. Realized, the list of fixed-height rows knows its
// whole height at once. It is realized only once it first opens: a realized
// list handles every row of a new model, and fills take about twice as long.
void QuickChoice::Opening(GtkWidget*, QuickChoice* self)
{
    if (GtkTreeView* list = self->PopupList())
    {
        gtk_widget_realize(GTK_WIDGET(list));
        int height = 0;
        gtk_widget_get_preferred_height(GTK_WIDGET(list), nullptr, &height);
    }
}

void QuickChoice::Pressed(GtkGesture* gesture, int, double, double, QuickChoice* self)
{
    Opening(gtk_event_controller_get_widget(GTK_EVENT_CONTROLLER(gesture)), self);
}

void QuickChoice::ShownAllocated(GtkWidget* shown, void*, QuickChoice* self)
{
    if (gtk_widget_get_allocated_width(shown) != self->m_cellWidth)
        self->FitCells(true);
}

void QuickChoice::PopupShownChanged(GObject* combo, void*, QuickChoice* self)
{
    gboolean shown = FALSE;
    g_object_get(combo, "popup-shown", &shown, nullptr);
    self->OnPopupShown(shown);
}

void QuickChoice::Changed(GtkComboBox*, QuickChoice* self)
{
    self->m_changedWhileShown = true;
}

// Return or a click on a row takes it; GTK says nothing when it is the
// row shown already.
int QuickChoice::PopupEvent(GtkWidget* widget, GdkEvent* event, QuickChoice* self)
{
    GtkTreeView* list = GTK_TREE_VIEW(widget);
    GtkTreePath* path = nullptr;
    if (event->type == GDK_KEY_PRESS)
    {
        const guint key = event->key.keyval;
        if (key == GDK_KEY_Return || key == GDK_KEY_ISO_Enter || key == GDK_KEY_KP_Enter || key == GDK_KEY_space ||
            key == GDK_KEY_KP_Space)
            gtk_tree_view_get_cursor(list, &path, nullptr);
    }
    else if (event->type == GDK_BUTTON_RELEASE && event->button.window == gtk_tree_view_get_bin_window(list))
    {
        gtk_tree_view_get_path_at_pos(list, static_cast<int>(event->button.x), static_cast<int>(event->button.y),
                                      &path, nullptr, nullptr, nullptr);
    }
    if (path)
    {
        self->m_picked = gtk_tree_path_get_indices(path)[0];
        gtk_tree_path_free(path);
    }
    return FALSE;
}

void QuickChoice::OnPopupShown(bool shown)
{
    if (shown)
    {
        m_picked = -1;
        m_changedWhileShown = false;
        return;
    }
    const int picked = m_picked;
    m_picked = -1;
    if (picked < 0 || m_changedWhileShown || picked != GetSelection())
        return;
    // after GTK is done with the popup, as for any other choice
    CallAfter([this, picked] {
        if (GetSelection() == picked)
            SendSelectionChangedEvent(wxEVT_CHOICE);
    });
}

int QuickChoice::DoInsertItems(const wxArrayStringsAdapter& items, unsigned int pos, void** clientData,
                               wxClientDataType type)
{
    if (items.GetCount() < kBulk)
    {
        const int last = wxChoice::DoInsertItems(items, pos, clientData, type);
        // a few entries before the window is laid out are measured, so that
        // the box can be sized by its fixed entries
        FitCells(false);
        return last;
    }
    GtkComboBox* combo = GTK_COMBO_BOX(m_widget);
    const int selected = gtk_combo_box_get_active(combo);
    GtkTreeModel* model = gtk_combo_box_get_model(combo);
    g_object_ref(model);
    GTKDisableEvents();
    gtk_combo_box_set_model(combo, nullptr);
    m_detached = GTK_LIST_STORE(model);
    const int last = wxChoice::DoInsertItems(items, pos, clientData, type);
    m_detached = nullptr;
    FitCells(true);
    gtk_combo_box_set_model(combo, model);
    g_object_unref(model);
    if (selected >= 0)
        gtk_combo_box_set_active(combo, selected < static_cast<int>(pos) ? selected
                                                                          : selected + static_cast<int>(items.GetCount()));
    GTKEnableEvents();
    return last;
}

void QuickChoice::GTKInsertComboBoxTextItem(unsigned int n, const wxString& text)
{
    if (!m_detached)
    {
        wxChoice::GTKInsertComboBoxTextItem(n, text);
        return;
    }
    // the text column of GTK's text combo box, as its own insert fills it
    gtk_list_store_insert_with_values(m_detached, nullptr, static_cast<int>(n), 0, text.utf8_str().data(), -1);
}

void QuickChoice::DoClear()
{
    GtkComboBox* combo = GTK_COMBO_BOX(m_widget);
    GtkTreeModel* model = gtk_combo_box_get_model(combo);
    if (model && static_cast<unsigned int>(gtk_tree_model_iter_n_children(model, nullptr)) >= kBulk)
    {
        // an empty list of the same kind takes the full one's place
        GtkListStore* empty = gtk_list_store_new(2, G_TYPE_STRING, G_TYPE_STRING);
        GTKDisableEvents();
        gtk_combo_box_set_model(combo, GTK_TREE_MODEL(empty));
        GTKEnableEvents();
        g_object_unref(empty);
    }
    wxChoice::DoClear();
}
#endif

QuickCheckListBox::QuickCheckListBox(wxWindow* parent, wxWindowID id, const wxSize& size, long style)
{
    // made here, not by the base's constructor, so that it asks this class for its style
    Create(parent, id, wxDefaultPosition, size, 0, nullptr, style);
#ifdef __WXGTK__
    // the check box column has a fixed width already
    GtkTreeViewColumn* text = TextColumn(m_treeview);
    gtk_tree_view_column_set_sizing(text, GTK_TREE_VIEW_COLUMN_FIXED);
    gtk_tree_view_column_set_fixed_width(text, 1);
    gtk_tree_view_set_fixed_height_mode(m_treeview, TRUE);
    if (HasFlag(wxLB_SORT))
    {
        gtk_tree_sortable_set_sort_func(GTK_TREE_SORTABLE(m_liststore), kEntryColumn, &QuickCheckListBox::CompareRows,
                                        this, nullptr);
        g_signal_connect(m_liststore, "row-deleted", G_CALLBACK(RowDeleted), this);
    }
#endif
}

// The toolkit's own destructor still clears the list.
QuickCheckListBox::~QuickCheckListBox()
{
#ifdef __WXGTK__
    if (m_liststore)
        g_signal_handlers_disconnect_by_data(m_liststore, this);
#endif
}

void QuickCheckListBox::AppendWithKeys(const wxArrayString& entries, std::vector<std::string>& keys)
{
    m_givenKeys = &keys;
    m_nextKey = 0;
    Append(entries);
    m_givenKeys = nullptr;
}

std::string QuickCheckListBox::TakeKey(const wxString& item)
{
    if (m_givenKeys && m_nextKey < m_givenKeys->size())
        return std::move((*m_givenKeys)[m_nextKey++]);
    return ListSortKey(item);
}

#ifdef __WXGTK__
namespace
{
GQuark KeyQuark()
{
    static const GQuark quark = g_quark_from_static_string("dzz-sort-key");
    return quark;
}
}

// The rows' own key, kept with each row's entry; a new row has none until
// it is compared first, and then takes the key its insertion brought.
const char* QuickCheckListBox::KeyOf(GtkTreeModel* model, GtkTreeIter* iter)
{
    if (m_lastRow && iter->user_data == m_lastRow)
        return m_lastKey;
    GObject* entry = nullptr;
    gtk_tree_model_get(model, iter, kEntryColumn, &entry, -1);
    if (!entry)
        return "";
    auto* key = static_cast<const char*>(g_object_get_qdata(entry, KeyQuark()));
    if (!key)
    {
        char* made = g_strdup(m_pendingKey.c_str());
        g_object_set_qdata_full(entry, KeyQuark(), made, g_free);
        m_pendingKey.clear();
        m_pendingTaken = true;
        key = made;
    }
    g_object_unref(entry);
    m_lastRow = iter->user_data;
    m_lastKey = key;
    return key;
}

void QuickCheckListBox::RowDeleted(GtkTreeModel*, GtkTreePath*, QuickCheckListBox* self)
{
    self->m_lastRow = nullptr;
}

// As the toolkit's own comparison answers: 1 where a does not come before
// b, else 0. GTK places a row that belongs after the last one with a
// single comparison then, and a row equal to others before them.
int QuickCheckListBox::CompareRows(GtkTreeModel* model, GtkTreeIter* a, GtkTreeIter* b, void* list)
{
    auto* self = static_cast<QuickCheckListBox*>(list);
    // GLib leaves a row where it is when it compares equal to a neighbour
    if (self->m_marking)
        return 0;
    return std::strcmp(self->KeyOf(model, a), self->KeyOf(model, b)) >= 0;
}

void QuickCheckListBox::Check(unsigned int item, bool check)
{
    m_marking = true;
    wxCheckListBox::Check(item, check);
    m_marking = false;
}

int QuickCheckListBox::DoInsertOneItem(const wxString& item, unsigned int pos)
{
    if (!HasFlag(wxLB_SORT))
        return wxCheckListBox::DoInsertOneItem(item, pos);
    m_pendingKey = TakeKey(item);
    m_pendingTaken = false;
    const int at = wxCheckListBox::DoInsertOneItem(item, pos);
    if (!m_pendingTaken && at >= 0)
    {
        // the first row: nothing to compare it with
        if (auto* entry = reinterpret_cast<GObject*>(GTKGetEntry(static_cast<unsigned>(at))))
            if (!g_object_get_qdata(entry, KeyQuark()))
                g_object_set_qdata_full(entry, KeyQuark(), g_strdup(m_pendingKey.c_str()), g_free);
    }
    m_pendingKey.clear();
    return at;
}
#endif

#ifdef __WXMSW__
// The system's sorted list box orders by its own rule: the rows are placed
// here instead, each before the first row whose key is not below its own,
// as GTK places them.
WXDWORD QuickCheckListBox::MSWGetStyle(long style, WXDWORD* exstyle) const
{
    return wxCheckListBox::MSWGetStyle(style, exstyle) & ~static_cast<WXDWORD>(LBS_SORT);
}

int QuickCheckListBox::DoInsertItems(const wxArrayStringsAdapter& items, unsigned int pos, void** clientData,
                                     wxClientDataType type)
{
    if (!HasFlag(wxLB_SORT))
    {
        m_keys.insert(m_keys.begin() + pos, items.GetCount(), std::string());
        return wxCheckListBox::DoInsertItems(items, pos, clientData, type);
    }
    BulkListChange bulk(this);
    int last = wxNOT_FOUND;
    for (unsigned int i = 0; i < items.GetCount(); ++i)
    {
        std::string key = TakeKey(items[i]);
        const auto at = std::lower_bound(m_keys.begin(), m_keys.end(), key);
        const unsigned int n = static_cast<unsigned int>(at - m_keys.begin());
        m_keys.insert(at, std::move(key));
        void* data = clientData ? clientData[i] : nullptr;
        last = wxCheckListBox::DoInsertItems(wxArrayStringsAdapter(items[i]), n, clientData ? &data : nullptr, type);
    }
    return last;
}

void QuickCheckListBox::DoDeleteOneItem(unsigned int n)
{
    if (n < m_keys.size())
        m_keys.erase(m_keys.begin() + n);
    wxCheckListBox::DoDeleteOneItem(n);
}

void QuickCheckListBox::DoClear()
{
    m_keys.clear();
    wxCheckListBox::DoClear();
}
#endif

#ifdef __WXGTK__
int QuickCheckListBox::DoInsertItems(const wxArrayStringsAdapter& items, unsigned int pos, void** clientData,
                                     wxClientDataType type)
{
    Widen(items);
    if (items.GetCount() < kBulk)
        return wxCheckListBox::DoInsertItems(items, pos, clientData, type);
    BulkListChange bulk(this);
    return wxCheckListBox::DoInsertItems(items, pos, clientData, type);
}

void QuickCheckListBox::DoClear()
{
    {
        BulkListChange bulk(this);
        wxCheckListBox::DoClear();
    }
    m_textWidth = 0;
    gtk_tree_view_column_set_fixed_width(TextColumn(m_treeview), 1);
}

double QuickCheckListBox::CharWidth(wxUniChar c)
{
    const auto known = m_charWidths.find(c.GetValue());
    if (known != m_charWidths.end())
        return known->second;
    // ten in a row, for a width finer than a pixel
    const double width = GetTextExtent(wxString(c, 10)).x / 10.0;
    m_charWidths.emplace(c.GetValue(), width);
    return width;
}

void QuickCheckListBox::Widen(const wxArrayStringsAdapter& items)
{
    if (items.GetCount() == 0)
        return;
    double widest = 0;
    size_t which = 0;
    for (size_t i = 0; i < items.GetCount(); ++i)
    {
        double width = 0;
        for (wxUniChar c : items[i])
            width += CharWidth(c);
        if (width > widest)
        {
            widest = width;
            which = i;
        }
    }
    // the estimate misses kerning; the widest entry is measured as a whole
    const int exact = GetTextExtent(items[which]).x;
    GtkTreeViewColumn* column = TextColumn(m_treeview);
    int padding = 0;
    GList* cells = gtk_cell_layout_get_cells(GTK_CELL_LAYOUT(column));
    for (GList* c = cells; c; c = c->next)
    {
        int xpad = 0;
        gtk_cell_renderer_get_padding(GTK_CELL_RENDERER(c->data), &xpad, nullptr);
        padding += 2 * xpad;
    }
    g_list_free(cells);
    const int width = std::max(exact, static_cast<int>(std::ceil(widest))) + padding + 4;
    if (width <= m_textWidth)
        return;
    m_textWidth = width;
    gtk_tree_view_column_set_fixed_width(column, width);
}

BulkListChange::BulkListChange(wxCheckListBox* list) : m_list(list)
{
    GtkTreeView* view = list->m_treeview;
    m_model = gtk_tree_view_get_model(view);
    if (!m_model)
        return;  // detached already
    g_object_ref(m_model);
    GtkTreePath* start = nullptr;
    GtkTreePath* end = nullptr;
    if (gtk_tree_view_get_visible_range(view, &start, &end))
    {
        m_top = gtk_tree_row_reference_new(m_model, start);
        gtk_tree_path_free(start);
        gtk_tree_path_free(end);
    }
    GtkTreeModel* model = nullptr;
    GtkTreeIter selected;
    if (gtk_tree_selection_get_selected(gtk_tree_view_get_selection(view), &model, &selected))
    {
        GtkTreePath* path = gtk_tree_model_get_path(m_model, &selected);
        m_selected = gtk_tree_row_reference_new(m_model, path);
        gtk_tree_path_free(path);
    }
    list->GTKDisableEvents();
    gtk_tree_view_set_model(view, nullptr);
}

BulkListChange::~BulkListChange()
{
    if (!m_model)
        return;
    GtkTreeView* view = m_list->m_treeview;
    gtk_tree_view_set_model(view, m_model);
    if (m_selected && gtk_tree_row_reference_valid(m_selected))
    {
        GtkTreePath* path = gtk_tree_row_reference_get_path(m_selected);
        gtk_tree_selection_select_path(gtk_tree_view_get_selection(view), path);
        gtk_tree_path_free(path);
    }
    if (m_top && gtk_tree_row_reference_valid(m_top))
    {
        GtkTreePath* path = gtk_tree_row_reference_get_path(m_top);
        gtk_tree_view_scroll_to_cell(view, path, nullptr, TRUE, 0, 0);
        gtk_tree_path_free(path);
    }
    m_list->GTKEnableEvents();
    if (m_top)
        gtk_tree_row_reference_free(m_top);
    if (m_selected)
        gtk_tree_row_reference_free(m_selected);
    g_object_unref(m_model);
}
#else
BulkListChange::BulkListChange(wxCheckListBox* list) : m_list(list)
{
    list->Freeze();
}

BulkListChange::~BulkListChange()
{
    m_list->Thaw();
}
#endif
