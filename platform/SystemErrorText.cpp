/*
 * Gives strerror text from a C locale made once, so the wording does not follow the user's locale;
 * empty for 0.
 */
#include "platform/SystemErrorText.h"

#include <clocale>
#include <cstring>
#include <locale.h>

QString SystemErrorText(int error)
{
    if (error == 0)
        return QString();
    static const locale_t plain = ::newlocale(LC_ALL_MASK, "C", locale_t(0));
    return QString::fromLocal8Bit(plain ? ::strerror_l(error, plain) : std::strerror(error));
}
