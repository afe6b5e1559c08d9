/*
 * Finds a command's row by a linear search of one constant table, which ties each name to its
 * function and traits.
 */
#include "programs/tilbex/CommandTable.h"

#include <cstring>

namespace {

// The order of the overview in Usage.cpp.
const ToolCommand kCommands[] = {
    {"check", runCheck, CommandRuns::Aside, false},
    {"render", runRender, CommandRuns::Aside, false},
    {"frames", runFrames, CommandRuns::Aside, false},
    {"list", runList, CommandRuns::Aside, true},
    {"sheet", runSheet, CommandRuns::Aside, false},
    {"measure", runMeasure, CommandRuns::Aside, false},
    {"show", runShow, CommandRuns::AsTheShow, true},
    {"export", runExport, CommandRuns::Aside, false},
    {"gallery", runGallery, CommandRuns::Aside, false},
    {"settings", runSettings, CommandRuns::Aside, false},
};

}  // namespace

const ToolCommand* findCommand(const std::string& name) {
    // The comparison is exact and minds case: "Check" finds nothing. The table is static, so the
    // returned pointer stays valid.
    for (const ToolCommand& command : kCommands)
        if (name == command.name) return &command;
    return nullptr;
}
