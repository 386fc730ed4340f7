#pragma once
// The program as a user starts it (its tables, vocabulary included, as it loads them), its
// office under a private profile in a test's folder; and both ended again.
#include "common/ProgramFolderFixture.h"

#include "office/OfficeSession.h"
#include "platform/ModalScript.h"
#include "platform/office/OfficeSuite.h"

#include <QTemporaryDir>

#include <memory>

namespace office_tests {

inline void UsePrivateOffice(const QTemporaryDir& dir)
{
    office::OfficeSettings settings = office::DefaultOfficeSettings();
    settings.profileDir = dir.filePath(QStringLiteral("profile"));
    office_session::SetProgramOfficeSettings(settings);
}

inline std::unique_ptr<ProgramFolderFixture> StartedProgram()
{
    auto program = std::make_unique<ProgramFolderFixture>();
    ModalScript modal;  // whatever start-up asks gets the safe answer
    program->start();
    return program;
}

inline void StopProgramAndOffice(std::unique_ptr<ProgramFolderFixture>& program)
{
    office_session::StopProgramOffice();
    program->stop();
    program.reset();
}

}  // namespace office_tests
