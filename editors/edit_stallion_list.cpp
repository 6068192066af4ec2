// The list of the edited stallions.
#include "editors/edit_stallion_list.h"

#include <string>
#include <vector>

#include "database/stallion.h"
#include "info/dialogue.h"

int32_t ShowEditStallionList(const uint16_t* ids, uint32_t count) {
    // Least form: a choice menu of the stallions' names in place of the sortable list window.
    if (!ids || count == 0) return -1;
    // GetStallionName hands back a buffer the next call overwrites: each name is copied.
    std::vector<std::string> names;
    names.reserve(count);
    for (uint32_t i = 0; i < count; ++i) names.emplace_back(GetStallionName(ids[i]));
    std::vector<const char*> labels;
    for (const std::string& n : names) labels.push_back(n.c_str());
    const int32_t rows = static_cast<int32_t>(count);
    MenuRequest menu;
    menu.count = rows;
    menu.labels = labels.data();
    menu.visibleRows = rows < 10 ? rows : 10;
    const int32_t choice = GetDialogue().Menu(menu);
    return choice >= 0 && choice < rows ? choice : -1;
}
