#pragma once
// Inside the office layer only, on both sides of the office connection. An operation on a
// document runs inside the office process, asked for by the program in one call: a call
// across the connection costs tens of microseconds, and every object it hands over costs
// more calls (asked for each of its interfaces, let go), many times what the office itself
// does for it. An operation gets the document and its arguments by name; where it needs the
// program (to convert texts) it calls back the object passed to it as an argument.
#include "platform/office/OfficeDocument.h"
#include "platform/office/UnoStrings.h"

#include <com/sun/star/beans/NamedValue.hpp>
#include <com/sun/star/lang/XComponent.hpp>
#include <com/sun/star/task/XJob.hpp>
#include <com/sun/star/uno/Any.hxx>
#include <com/sun/star/uno/RuntimeException.hpp>

#include <initializer_list>
#include <utility>

namespace office {

// The implementation name of the component (component/OfficeComponent.cpp) that runs the
// operations inside the office, and the file name of its library.
inline constexpr const char* kOperationsImplementation = "tezdesk.office.Operations";
inline constexpr const char* kOperationsLibrary = "libtezdesk_office_component.so";

using OperationArguments = css::uno::Sequence<css::beans::NamedValue>;
using Operation = css::uno::Any (*)(const Reference<css::lang::XComponent>& document,
                                    const OperationArguments& arguments);

// The operation of that name; null when there is none.
Operation FindOperation(const rtl::OUString& name);

OperationArguments Arguments(std::initializer_list<std::pair<const char*, css::uno::Any>> values);
// The value of the named argument (void when it is missing).
css::uno::Any ArgumentOf(const OperationArguments& arguments, const char* name);
template <class T>
T Argument(const OperationArguments& arguments, const char* name)
{
    T value{};
    ArgumentOf(arguments, name) >>= value;
    return value;
}

// An answer read as T; a RuntimeException when it is not one.
template <class T>
T AnswerAs(const css::uno::Any& answer)
{
    T value{};
    if (!(answer >>= value))
        throw css::uno::RuntimeException("an answer that cannot be read");
    return value;
}

// An answer of count values; a RuntimeException when it is not one.
inline css::uno::Sequence<css::uno::Any> AnswerValues(const css::uno::Any& answer, sal_Int32 count)
{
    const auto values = AnswerAs<css::uno::Sequence<css::uno::Any>>(answer);
    if (values.getLength() != count)
        throw css::uno::RuntimeException("an answer that cannot be read");
    return values;
}

// Calls the program back through the object passed as the named argument.
css::uno::Any CallBack(const OperationArguments& arguments, const char* name, const OperationArguments& callbackArguments);

// Texts called back for conversion ("Texts" in, converted texts out, as many, in order).
QStringList ConvertThroughCallback(const OperationArguments& arguments, const char* name, const QStringList& texts);
// One text at a time called back for conversion ("Text" in, the converted text out, void
// for a null result); an empty conversion where the callback is missing.
TextConversion ConversionThroughCallback(const OperationArguments& arguments, const char* name);

}  // namespace office
