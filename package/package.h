// The package's identity toward the host and its three management functions.
#ifndef ZYLUTIL_PACKAGE_H
#define ZYLUTIL_PACKAGE_H

#include "package/version.h"  // kVersionText, made from the project's version
#include "rexx_boundary/rexx_boundary.h"

// The name the system loader finds the module by, and the module every
// function is registered under.
inline constexpr const char kModuleName[] = "ZYLUTIL";

// Each text is both the REXX function name and the entry name given to the
// host; their order is the order of registration and of deregistration.
inline constexpr const char *const FunctionNameTable[] = {
    "ZylVer",
    "ZylLoadFuncs",
    "ZylDropFuncs",
    "ZylSetFileTimestamp",
};

extern "C" {

// ZylVer(): the version text, whatever arguments it is given.
ZYL_ENTRY RexxULong ZYL_APIENTRY ZylVer(const char *called_name, RexxULong arg_count,
                                        RXSTRING *args, const char *queue_name,
                                        RXSTRING *result) ZYL_EXPORT_NAME("ZYLVER");

// ZylLoadFuncs(): registers all four functions; arguments are ignored and the
// host's refusals (a name already registered) are too.
ZYL_ENTRY RexxULong ZYL_APIENTRY ZylLoadFuncs(const char *called_name, RexxULong arg_count,
                                              RXSTRING *args, const char *queue_name,
                                              RXSTRING *result)
    ZYL_EXPORT_NAME("ZYLLOADFUNCS");

// ZylDropFuncs(): removes all four registrations, itself and ZylLoadFuncs
// included; takes no argument.
ZYL_ENTRY RexxULong ZYL_APIENTRY ZylDropFuncs(const char *called_name, RexxULong arg_count,
                                              RXSTRING *args, const char *queue_name,
                                              RXSTRING *result)
    ZYL_EXPORT_NAME("ZYLDROPFUNCS");

}  // extern "C"

#endif  // ZYLUTIL_PACKAGE_H
