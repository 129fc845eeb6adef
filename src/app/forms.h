// The program's windows: one instance each, created hidden at start-up in a fixed order and
// alive until the program ends. Forms reach one another through these pointers.
#pragma once

namespace vantrel {

class TfrmMain;
class TfrmAbout;
class TfrmOptions;
class TfrmQSearch;
class TfrmShowPlaceAndSize;
class TfrmQuickList;
class TfrmUpdater;

extern TfrmMain* frmMain;
extern TfrmAbout* frmAbout;
extern TfrmOptions* frmOptions;
extern TfrmQSearch* frmQSearch;
extern TfrmShowPlaceAndSize* frmShowPlaceAndSize;
extern TfrmQuickList* frmQuickList;
extern TfrmUpdater* frmUpdater;

// Creates the windows, shows the main window and runs the message loop; returns the exit code.
int RunApplication();

}  // namespace vantrel
