#pragma once
#include "script/Level1Template.h"
#include "script/Parser.h"
#include "script/Statement.h"

// The passport pass, run once by the constructor of the template: reads the
// records at the top of the script (the rows of kRecords) in any order, up to
// the first line that begins with another word. A bad number or set fails
// the pass.
class Level1Template::PassportParser : public Parser {
public:
    using Table = StatementTable<PassportParser>;
    static const Table kRecords;
    // The functions of the table's rows, defined beside it.
    struct Records;

    using Parser::Parser;
    int parse() override;
};
