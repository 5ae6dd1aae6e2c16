/*
 * Keeps two shared, sorted choice lists in step with criteria typed into a report grid. The lists
 * are made elsewhere and bound here; until then an added criteria is ignored.
 * AddCriteriaConstraint picks the list from the row's type and finds the place, and
 * InsertConstraint makes room there and numbers the entries again. The search trusts the sorted
 * order, so whoever fills the lists must keep it.
 */
#include "addin/mConstraints.h"

#include "builder/mReport.h"
#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/Text.h"

namespace qy::mConstraints {
namespace {

struct ConstraintsState {
  codejock::ReportConstraintsPtr goCategoryConstraints;
  codejock::ReportConstraintsPtr goAddressConstraints;
};

ConstraintsState& S() {
  return P().State<ConstraintsState>();
}

}  // namespace

codejock::ReportConstraintsPtr CategoryConstraints() {
  return S().goCategoryConstraints;
}

codejock::ReportConstraintsPtr AddressConstraints() {
  return S().goAddressConstraints;
}

// Replaces both lists at once; a null pointer switches the additions to that list off.
void BindSharedConstraints(codejock::ReportConstraintsPtr oCategories, codejock::ReportConstraintsPtr oAddresses) {
  S().goCategoryConstraints = std::move(oCategories);
  S().goAddressConstraints = std::move(oAddresses);
}

void AddCriteriaConstraint(const codejock::ReportRecord& Record) {
  std::int32_t lMenuIndex = 0;
  std::string sCriteria;
  PassOn({"mConstraints.AddCriteriaConstraint(Record)", [&] { return Values{Variant::Object("ReportRecord", true)}; },
          "lMenuIndex,sCriteria",
          [&] {
            return Values{lMenuIndex, sCriteria};
          }},
         [&] {
           lMenuIndex = mReport::RowType(Record);
           codejock::ReportConstraintsPtr oConstraints;
           if (lMenuIndex == 1) oConstraints = S().goCategoryConstraints;
           if (lMenuIndex == 2) oConstraints = S().goAddressConstraints;
           // Leaves here for row types other than 1 and 2 and for a list not yet bound.
           if (!oConstraints) return;
           sCriteria = Record.Item(mReport::kColCriteria)->Caption();
           if (sCriteria.empty() || sCriteria.find(',') != std::string::npos) return;
           const std::string sLower = text::Fold(sCriteria);
           const std::int32_t lCount = oConstraints->Count();
           for (std::int32_t i = 0; i < lCount; ++i) {
             const std::string sCaption = text::Fold(oConstraints->Constraint(i).Caption);
             if (sCaption == sLower) return;
             // The first larger text marks the place, and in a sorted list no equal one can
             // follow. "Green" into Blue, Red stops at i = 1 and goes in at position 2.
             if (sCaption > sLower) {
               InsertConstraint(sCriteria, *oConstraints, i + 1);
               return;
             }
           }
           // Reached when the list is empty or the text sorts after every entry.
           oConstraints->Add(sCriteria, lCount + 1);
         });
}

// Does not check the sort order; the caller answers for the position.
void InsertConstraint(const std::string& sConstraint, codejock::ReportConstraints& Constraints, std::int32_t iIndex) {
  PassOn({"mConstraints.InsertConstraint(sConstraint,Constraints,iIndex)",
          [&] {
            return Values{sConstraint, Variant::Object("ReportRecordItemConstraints", true), iIndex};
          }},
         [&] {
           const std::int32_t lCount = Constraints.Count();
           HuntERR31::Check(iIndex >= 1 && iIndex <= lCount + 1, VBERR_SUBSCRIPT, "Subscript out of range");
           // The list's own index counts from 0, iIndex from 1. Inserting at 2 into two entries
           // gives the Data 1, 2, 2, which the rebuild below turns into 1, 2, 3.
           Constraints.Insert(iIndex - 1, sConstraint, iIndex);
           // Data stays the position: the entries after the new one move down.
           const std::vector<codejock::ReportConstraint> entries = Constraints.All();
           Constraints.DeleteAll();
           std::int32_t lData = 0;
           for (const codejock::ReportConstraint& entry : entries) Constraints.Add(entry.Caption, ++lData);
         });
}

}  // namespace qy::mConstraints
