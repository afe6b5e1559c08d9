#pragma once
#include <cstdint>

#include "script/CompileBudget.h"
#include "script/CompileError.h"
#include "script/Passport.h"
#include "script/ScriptSource.h"
#include "script/Template.h"
#include "script/VariableTable.h"

// A painting made from one script. Construction copies the text and reads
// the passport at once; `createPattern` compiles the paint and scene
// scenarios for a buffer each time it is called.
//
// `parent` is the template whose variables are searched after the script's
// own (the prelude), or null for the prelude itself. It must outlive this one.
class Level1Template : public Template {
public:
    class PassportParser;

    Level1Template(const char* text, Level1Template* parent);
    ~Level1Template() override;
    Level1Template(const Level1Template&) = delete;
    Level1Template& operator=(const Level1Template&) = delete;

    Pattern* createPattern(Buffer& buffer) override;
    bool isEnabled() const override { return enabled_ != 0; }
    uint32_t catalogNumber() const override { return passport_.catalog; }
    const char* title() const override { return passport_.title; }
    const char* derivation() const override { return passport_.derivation; }
    const char* notes() const override { return passport_.notes; }
    double proportion() const override { return passport_.proportion; }
    int32_t frame() const override { return passport_.frame; }

    // Records an error: the code, the current line number and the current word.
    void setError(int32_t code);
    // Records an error at a line and word given by the caller: for a
    // statement refused as a whole after its records were read.
    void setError(int32_t code, uint32_t line, const char* word);
    // The record of the passport pass or of the last compilation, or null
    // when it holds no error.
    const CompileError* lastError() const { return error_.code != 0 ? &error_ : nullptr; }
    void clearError() { error_ = CompileError(); }

    ScriptSource& source() { return source_; }
    const ScriptSource& source() const { return source_; }
    VariableTable& variables() { return variables_; }
    const VariableTable& variables() const { return variables_; }
    Passport& passport() { return passport_; }
    const Passport& passport() const { return passport_; }
    Level1Template* parent() const { return parent_; }
    // The memory of the compilation under way (emptied as each one starts).
    CompileBudget& budget() { return budget_; }
    // A stop request that ends the compilations of this template between
    // statements (null: none). It must outlive them.
    void setCompileStop(const CompileStop* stop) { budget_.setStop(stop); }

private:
    ScriptSource source_;
    VariableTable variables_;
    Passport passport_;
    CompileError error_;
    int32_t enabled_ = 0;
    Level1Template* parent_;
    CompileBudget budget_;
};
