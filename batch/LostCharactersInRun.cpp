/*
 * Logs each output that lost characters under the run's name, and counts it.
 */
#include "batch/LostCharactersInRun.h"

void LostCharactersInRun::note(const QString& input, const QString& output, const LostCharacters& lost)
{
    if (!lost.any())
        return;
    LogLostCharacters(m_runName, output, lost, input);
    ++m_files;
}
