#pragma once
// The library's string entries run beside the reference conversion on the same tables and
// vocabulary list, output against output.
#include "ReferenceConversion.h"

#include <memory>
#include <string>

namespace reference {

class Check {
public:
    // tables: the reference's reading of the data folder's tables.
    explicit Check(const Tables& tables) : tables_(tables) {}
    // Opens the library on the ten tables of the data folder, with a statement without a
    // vocabulary list. False with the reason in error.
    bool open(const std::string& dataFolder, std::string& error);
    int32_t statement() const { return stmt_; }

    // Loads a table list file into the statement; the library's result.
    int32_t loadList(const std::string& path);
    // Adds a table of the items to the statement's list, with the status; path is where the
    // table would be saved (nothing writes it unless the list is saved or unloaded).
    void addTable(const std::string& path, const std::vector<Item>& items, int32_t status);

    // One entry family (a mode and a flag) on the library and on the reference: empty when
    // both give the same output, else what differs.
    std::string uu(TextView text, int mode, int flag) const;
    std::string ud(TextView text, int mode, int flag) const;
    std::string du(std::string_view bytes, int mode, int flag) const;
    std::string dd(std::string_view bytes, int mode, int flag) const;
    // Every family, mode and flag on the text: the 8-bit entries get it in the code page of
    // the mode's source script, and each result is also fetched in its other form.
    std::string all(TextView text) const;

private:
    std::string compare(const std::string& what, TextView input, int32_t rc, int32_t result, bool utf16Result,
                        const Text& expectedText, const std::string& expectedBytes) const;
    // Reads the statement's vocabulary list (tables, their status and items) for the
    // reference: after every change of the list.
    void readVocabulary();

    const Tables& tables_;
    std::unique_ptr<Converter> converter_;
    int32_t env_ = 0, stmt_ = 0;
};

// UTF-8 of UTF-16 text (a lone surrogate as U+FFFD), for messages.
std::string utf8(TextView text);
// The UTF-16 of UTF-8 text.
Text utf16(std::string_view text);

}  // namespace reference
