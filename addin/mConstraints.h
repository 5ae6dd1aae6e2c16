// mConstraints: the choice lists of the grids' in-place editors. The Menu
// Builder shares two of them among its grids: the category list (the single
// category names of its Category entries) and the address list (the single
// e-mail addresses of its address entries), each sorted by its lower-case
// text, every text once without regard to case, in the spelling first met.
// In every list built here an entry's Data is its position counted from 1.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/codejock/ReportControl.h"

namespace qy::mConstraints {

// The shared lists (bound by the Menu Builder's tree; nullptr before).
codejock::ReportConstraintsPtr CategoryConstraints();
codejock::ReportConstraintsPtr AddressConstraints();
void BindSharedConstraints(codejock::ReportConstraintsPtr oCategories, codejock::ReportConstraintsPtr oAddresses);

// Brings the shared list of the record's Type (1 categories, 2 addresses)
// in step with its Criteria: a criteria that is empty, holds "," or is
// listed already (without regard to case) is left out; otherwise it is
// inserted in its sorted place.
void AddCriteriaConstraint(const codejock::ReportRecord& Record);
// Inserts sConstraint at the position iIndex (1 to Count + 1): the captions
// from there move one down, every Data stays its position.
void InsertConstraint(const std::string& sConstraint, codejock::ReportConstraints& Constraints, std::int32_t iIndex);

}  // namespace qy::mConstraints
