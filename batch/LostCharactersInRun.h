#pragma once
// The files of a run written with characters their code page could not hold
// (core/LostCharacters.h): each is recorded in its turn under the run's name, and the run's
// end message then says that some files lost characters.
#include "core/LostCharacters.h"

#include <QString>

class LostCharactersInRun {
public:
    explicit LostCharactersInRun(QString runName) : m_runName(std::move(runName)) {}
    // Records the lost characters of an output converted from the input, when it has any.
    void note(const QString& input, const QString& output, const LostCharacters& lost);
    // How many files lost characters.
    int files() const { return m_files; }

private:
    QString m_runName;
    int m_files = 0;
};
