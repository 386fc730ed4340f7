#pragma once
// Inside the office layer only, on both sides of the office connection (the program and the
// operations that run inside the office): the UNO names it uses and its strings as Qt's.
#include <com/sun/star/uno/Any.hxx>
#include <com/sun/star/uno/Reference.hxx>
#include <com/sun/star/uno/Sequence.hxx>
#include <rtl/ustring.hxx>

#include <QString>
#include <QStringList>

namespace office {

namespace css = com::sun::star;
using css::uno::Any;
using css::uno::Reference;
using css::uno::Sequence;
using css::uno::UNO_QUERY;
using css::uno::UNO_QUERY_THROW;

inline rtl::OUString ToOUString(const QString& s)
{
    return rtl::OUString(reinterpret_cast<const sal_Unicode*>(s.utf16()), s.size());
}
inline QString ToQString(const rtl::OUString& s)
{
    return QString(reinterpret_cast<const QChar*>(s.getStr()), s.getLength());
}

inline css::uno::Sequence<rtl::OUString> ToSequence(const QStringList& texts)
{
    css::uno::Sequence<rtl::OUString> sequence(sal_Int32(texts.size()));
    rtl::OUString* out = sequence.getArray();
    for (const QString& text : texts)
        *out++ = ToOUString(text);
    return sequence;
}
inline QStringList ToQStringList(const css::uno::Sequence<rtl::OUString>& sequence)
{
    QStringList texts;
    texts.reserve(sequence.getLength());
    for (const rtl::OUString& text : sequence)
        texts.append(ToQString(text));
    return texts;
}

}  // namespace office
