/*
 * Marks or unmarks every entry of a check list, or deletes the marked ones, each inside one
 * BulkListChange held across its whole loop.
 */
#include "listmarks.h"

#include "quickcontrols.h"

void SetAllMarks(wxCheckListBox* list, bool marked)
{
    BulkListChange bulk(list);
    const unsigned int count = list->GetCount();
    for (unsigned int i = 0; i < count; ++i)
        list->Check(i, marked);
}

void RemoveMarked(wxCheckListBox* list)
{
    BulkListChange bulk(list);
    // downwards, so the indices still to visit stay valid
    for (int i = static_cast<int>(list->GetCount()) - 1; i >= 0; --i)
        if (list->IsChecked(i))
            list->Delete(i);
}
