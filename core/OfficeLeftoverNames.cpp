/*
 * One shared list of lock-name patterns, which other layers may extend.
 */
#include "core/OfficeLeftoverNames.h"

QStringList& OfficeLockNames()
{
    static QStringList names{QStringLiteral(".~lock.%1#")};
    return names;
}
