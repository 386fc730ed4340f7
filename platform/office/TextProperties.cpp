#include "platform/office/TextProperties.h"

#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/beans/XPropertySetInfo.hpp>
#include <com/sun/star/document/XDocumentProperties.hpp>
#include <com/sun/star/document/XDocumentPropertiesSupplier.hpp>
#include <com/sun/star/lang/IllegalArgumentException.hpp>

namespace office {

namespace {

using css::document::XDocumentProperties;

Reference<XDocumentProperties> PropertiesOf(const Reference<css::lang::XComponent>& document)
{
    return Reference<css::document::XDocumentPropertiesSupplier>(document, css::uno::UNO_QUERY_THROW)->getDocumentProperties();
}

// The keywords as one text, one keyword a line.
QString KeywordsText(const Reference<XDocumentProperties>& properties)
{
    return ToQStringList(properties->getKeywords()).join(QLatin1Char('\n'));
}

// The properties the office keeps among the user-defined ones (category, manager, company ...
// of the Office formats) are the built-in ones of the formats the documents come in.
Reference<css::beans::XPropertySet> UserDefined(const Reference<XDocumentProperties>& properties)
{
    return Reference<css::beans::XPropertySet>(properties->getUserDefinedProperties(), css::uno::UNO_QUERY_THROW);
}

QString UserDefinedText(const Reference<css::beans::XPropertySet>& user, const QString& name)
{
    const rtl::OUString key = ToOUString(name);
    rtl::OUString value;
    if (user->getPropertySetInfo()->hasPropertyByName(key))
        user->getPropertyValue(key) >>= value;
    return ToQString(value);
}

QStringList Values(const Reference<XDocumentProperties>& properties)
{
    QStringList values{ToQString(properties->getTitle()),        ToQString(properties->getSubject()),
                       ToQString(properties->getDescription()),  ToQString(properties->getAuthor()),
                       ToQString(properties->getModifiedBy()),   ToQString(properties->getTemplateName()),
                       KeywordsText(properties)};
    const Reference<css::beans::XPropertySet> user = UserDefined(properties);
    for (const QString& name : TextPropertyNames().mid(values.size()))
        values.append(UserDefinedText(user, name));
    return values;
}

}  // namespace

QStringList TextPropertyNames()
{
    return {QStringLiteral("Title"),         QStringLiteral("Subject"),      QStringLiteral("Description"),
            QStringLiteral("Author"),        QStringLiteral("ModifiedBy"),   QStringLiteral("TemplateName"),
            QStringLiteral("Keywords"),      QStringLiteral("Category"),     QStringLiteral("Manager"),
            QStringLiteral("Company"),       QStringLiteral("ContentStatus"), QStringLiteral("HyperlinkBase")};
}

css::uno::Any TextPropertiesOperation(const Reference<css::lang::XComponent>& document, const OperationArguments&)
{
    return css::uno::Any(ToSequence(Values(PropertiesOf(document))));
}

css::uno::Any SetTextPropertiesOperation(const Reference<css::lang::XComponent>& document,
                                         const OperationArguments& arguments)
{
    const QStringList values = ToQStringList(Argument<css::uno::Sequence<rtl::OUString>>(arguments, "Values"));
    const QStringList names = TextPropertyNames();
    if (values.size() != names.size())
        throw css::lang::IllegalArgumentException("one value per text property expected", {}, 0);
    const Reference<XDocumentProperties> properties = PropertiesOf(document);
    const QStringList current = Values(properties);
    const Reference<css::beans::XPropertySet> user = UserDefined(properties);
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (values.at(i) == current.at(i) || current.at(i).isEmpty())
            continue;
        const rtl::OUString value = ToOUString(values.at(i));
        switch (i) {
        case 0: properties->setTitle(value); break;
        case 1: properties->setSubject(value); break;
        case 2: properties->setDescription(value); break;
        case 3: properties->setAuthor(value); break;
        case 4: properties->setModifiedBy(value); break;
        case 5: properties->setTemplateName(value); break;
        case 6: properties->setKeywords(ToSequence(values.at(i).split(QLatin1Char('\n')))); break;
        default: user->setPropertyValue(ToOUString(names.at(i)), css::uno::Any(value)); break;
        }
    }
    return css::uno::Any();
}

}  // namespace office
