/*
 * Finds a record's kind by a cross-cast to CDecorationFlag; a null record gives -1 too.
 */
#include "core/theme/CDecorationFlag.h"

#include "core/theme/CXmlData.h"

int CDecorationFlag::decorationKindOf(const CXmlData* record) {
    auto* flag = dynamic_cast<const CDecorationFlag*>(record);
    return flag ? flag->getDecorationKind() : -1;
}
