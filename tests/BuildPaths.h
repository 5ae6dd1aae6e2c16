// Where the tests find the source tree, Office's reference files and the
// programs they start. The build writes these into a generated source of its
// own (tests/CMakeLists.txt), so no other compile of a test depends on the
// folder the tree was cloned to and a compiler cache serves every clone.
#pragma once

namespace qy::test {

// The root of the source tree (sample mailboxes, scene scripts, resources).
const char* SourceDir();
// The expected customUI documents of the ribbon tests.
const char* RibbonGoldenDir();
// Office's published customUI schemas and Outlook 2013's control list (they
// stand beside the project folder unless the build was told otherwise).
const char* CustomUIReferenceDir();
const char* OfficeControlIdsFile();
// The programs the tests start: the host that plays Outlook, the Outlook
// process that ends under an open progress window, and the platform tests'
// child program.
const char* OutlookHost();
const char* OutlookWithProgress();
const char* TestChildProgram();
// The openssl program, which makes the download tests' certificates and runs
// their HTTPS server.
const char* OpensslProgram();

}  // namespace qy::test
