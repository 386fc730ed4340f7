#include "core/OfficeAccess.h"

#include "core/Err.h"
#include "core/Log.h"

namespace {

[[noreturn]] void RaiseUnavailable()
{
    throw RuntimeError(errOfficeUnavailable, QStringLiteral("Office document conversion is not available"));
}

}  // namespace

OfficeServices OfficeStandIn()
{
    OfficeServices s;
    const auto no = [] { return false; };
    s.DetectWord = no;
    s.DetectExcel = no;
    s.DetectPowerPoint = no;
    s.InitWordApp = no;
    s.InitExcelApp = no;
    s.InitPowerPointApp = no;
    s.ExitWordApp = [] {};
    s.ExitExcelApp = [] {};
    s.ExitPowerPointApp = [] {};
    // This entry has no result to return, so it reports failure by throwing the RuntimeError.
    s.WordSaveAsWord8 = [](const QString&, const QString&) { RaiseUnavailable(); };
    // A converter that fails writes its own record, as the real ones do.
    const auto cannot = [](const char* name) {
        // Each converter logs under its own procedure name and clears Err afterwards, so the
        // record stays the row's only trace.
        return [name](DlgProgress&, const QString& sSrc, const QString&, ConvFlags) {
            Err().Set(errOfficeUnavailable, sSrc + QStringLiteral(": Office document conversion is not available"));
            ErrorLogQuiet(QString::fromLatin1(name));
            Err().Clear();
            return false;
        };
    };
    s.ConvertDOC = cannot("ConvertDOC");
    s.ConvertXLS = cannot("ConvertXLS");
    s.ConvertPPT = cannot("ConvertPPT");
    return s;
}

OfficeServices& Office()
{
    static OfficeServices services = OfficeStandIn();
    return services;
}
