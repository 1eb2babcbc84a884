// Inside view of each unit: its layout table and its current buffer (the
// record, or a matrix unit's entry), so the generic field texts can show and
// set any field by name without a getter per field.
#ifndef BOARDDATA_UNIT_VIEWS_H_
#define BOARDDATA_UNIT_VIEWS_H_

#include <span>

#include "boarddata/record_file.h"
#include "boarddata/record_layout.h"

namespace boarddata {

struct UnitView {
  const BoardFile* file;
  std::span<const Field> layout;
  Bytes buffer;
};

UnitView FAreaView();
UnitView MConfView();
UnitView NetworkView();
UnitView UsersView();
UnitView UsersSpfView();
UnitView UsersSpmView();
UnitView DoorsTmpView();

}  // namespace boarddata

#endif  // BOARDDATA_UNIT_VIEWS_H_
