#pragma once
// For tests that run one route both ways: the scheduler's guard when the run is to be
// unattended, nothing when a user runs it.
#include "core/UnattendedRun.h"

#include <memory>

inline std::unique_ptr<UnattendedRun> UnattendedIf(bool unattended)
{
    return unattended ? std::make_unique<UnattendedRun>() : nullptr;
}
