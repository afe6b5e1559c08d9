// tilbex list
#include <cstdio>

#include "collection/Museum.h"
#include "frontend/Arguments.h"
#include "programs/tilbex/CommandTable.h"
#include "programs/tilbex/Usage.h"
#include "script/Template.h"

// Prints a line per painting, led by its index in the museum, which is separate from its catalog
// number.
int runList(const std::vector<std::string>& words) {
    Arguments args(words, {}, {});
    if (!args.ok()) return usageError("list", args.error());
    if (!args.positional().empty()) return usageError("list", "list takes no arguments");
    Museum* museum = Museum::instance();
    for (uint32_t i = 0; i < museum->count(); ++i) {
        Template* t = museum->at(i);
        std::printf("%u %u %s \"%s\" \"%s\"\n", i, t->catalogNumber(), t->isEnabled() ? "enabled" : "disabled",
                    t->title(), t->derivation());
    }
    // Released only after the loop, because the paintings being printed are borrowed from the
    // museum.
    Museum::release();
    return kExitOk;
}
