// Main windows: event order of folder and view switches, opening, activation
// and closing, the selection, the window tree, built-in commands and the
// item context menu.
#include "tests/platform/outlook/OutlookFixture.h"

namespace qy::outlook::testing {
namespace {

class ExplorerTest : public OutlookTest {
protected:
  ExplorerPtr Main() { return app->ActiveExplorer(); }
};

TEST_F(ExplorerTest, FolderSwitch) {
  Load("small.xml", 15);
  auto explorer = Main();
  Recorder rec;
  rec.On(explorer->events.BeforeFolderSwitch, "BeforeFolderSwitch");
  rec.On(explorer->events.BeforeViewSwitch, "BeforeViewSwitch");
  rec.On(explorer->events.ViewSwitch, "ViewSwitch");
  rec.On(explorer->events.FolderSwitch, "FolderSwitch");
  rec.On(explorer->events.SelectionChange, "SelectionChange");
  auto projects = Folder("\\\\Mailbox - Anna Lee\\Inbox\\Projects");
  const std::string inboxCaption = explorer->Caption();

  // Cancelled: the window stays where it is.
  FolderPtr announced;
  auto veto = explorer->events.BeforeFolderSwitch.Connect([&](FolderPtr folder, bool& cancel) {
    announced = folder;
    cancel = true;
  });
  explorer->CurrentFolder(projects);
  EXPECT_EQ(announced, projects);
  EXPECT_EQ(rec.log, std::vector<std::string>{"BeforeFolderSwitch"});
  EXPECT_EQ(explorer->CurrentFolder()->Name(), "Inbox");
  EXPECT_EQ(explorer->Caption(), inboxCaption);
  veto.Disconnect();

  rec.Clear();
  explorer->CurrentFolder(projects);
  EXPECT_EQ(rec.log, (std::vector<std::string>{"BeforeFolderSwitch", "ViewSwitch", "FolderSwitch", "SelectionChange"}));
  EXPECT_EQ(explorer->Caption(), "Projects - Mailbox - Anna Lee - Outlook");
  EXPECT_EQ(explorer->Selection()->Item(1)->Subject(), "Project plan");
  // Back: the selection left there comes back.
  rec.Clear();
  session->SwitchFolder(explorer, Folder("Inbox"));
  EXPECT_EQ(explorer->Selection()->Item(1)->Subject(), "Budget 2012");
  // The same folder again changes nothing.
  rec.Clear();
  explorer->CurrentFolder(Folder("Inbox"));
  EXPECT_TRUE(rec.log.empty());
}

// After a folder switch (or at opening) Outlook selects the top row of the
// table view, whatever order the items were stored in.
TEST_F(ExplorerTest, AFolderShowsWithTheTopRowOfItsViewSelected) {
  LoadText(R"(<Mailbox>
  <Store Name="S">
    <Folder Name="Inbox" Default="Inbox">
      <Item Id="older" Subject="Older" ReceivedTime="2012-03-01 09:00"/>
      <Item Id="newest" Subject="Newest" ReceivedTime="2012-03-07 09:00"/>
      <Item Id="middle" Subject="Middle" ReceivedTime="2012-03-04 09:00"/>
    </Folder>
    <Folder Name="Drafts" Default="Drafts" CurrentView="By Subject">
      <View Name="By Subject" Type="table"><![CDATA[<view type="table"><orderby>
        <order><heading>Importance</heading><prop>urn:schemas:httpmail:importance</prop><sort>desc</sort></order>
        <order><heading>Subject</heading><prop>urn:schemas:httpmail:subject</prop><sort>asc</sort></order>
      </orderby></view>]]></View>
      <View Name="Unsorted" Type="table"><![CDATA[<view type="table"/>]]></View>
      <Item Id="zeta" Subject="Zeta" Importance="2"/>
      <Item Id="gamma" Subject="gamma"/>
      <Item Id="alpha" Subject="Alpha" Importance="2"/>
      <Item Id="beta" Subject="Beta"/>
    </Folder>
    <Folder Name="Calendar" Default="Calendar">
      <Item Id="appointment" Subject="Dentist"/>
    </Folder>
  </Store>
  <Explorer Folder="Inbox"/>
</Mailbox>)");
  auto explorer = Main();
  // The standard view: newest received first.
  ASSERT_EQ(explorer->Selection()->Count(), 1);
  EXPECT_EQ(explorer->Selection()->Item(1)->Subject(), "Newest");
  // Importance descending, then subject ascending without regard to case.
  session->SwitchFolder(explorer, Folder("Drafts"));
  ASSERT_EQ(explorer->Selection()->Count(), 1);
  EXPECT_EQ(explorer->Selection()->Item(1)->Subject(), "Alpha");
  std::vector<std::string> subjects;
  for (const auto& row : explorer->CurrentView()->Rows()) subjects.push_back(row->Subject());
  EXPECT_EQ(subjects, (std::vector<std::string>{"Alpha", "Zeta", "Beta", "gamma"}));
  // A view without an order lists the items as they are stored.
  Folder("Drafts")->Views()->Item("Unsorted")->Apply();
  auto second = session->OpenExplorer(Folder("Drafts"));
  ASSERT_EQ(second->Selection()->Count(), 1);
  EXPECT_EQ(second->Selection()->Item(1)->Subject(), "Zeta");
  // A calendar view selects nothing.
  session->SwitchFolder(explorer, Folder("Calendar"));
  EXPECT_EQ(explorer->Selection()->Count(), 0);
}

TEST_F(ExplorerTest, CaptionsByVersion) {
  const std::pair<std::int32_t, const char*> cases[] = {{11, "Inbox - Microsoft Outlook"},
                                                        {12, "Inbox - Microsoft Outlook"},
                                                        {14, "Inbox - Mailbox - Anna Lee - Microsoft Outlook"},
                                                        {15, "Inbox - Mailbox - Anna Lee - Outlook"}};
  for (const auto& [version, caption] : cases) {
    Load("small.xml", version);
    EXPECT_EQ(Main()->Caption(), caption);
    EXPECT_EQ(Win().FindWindow("rctrl_renwnd32", caption), Main()->Hwnd());
    EXPECT_EQ(app->Name(), version >= 15 ? "Outlook" : "Microsoft Outlook");
  }
}

TEST_F(ExplorerTest, ViewSwitchAndBuiltInViewCommands) {
  Load("sample.xml", 12);
  auto explorer = Main();
  Recorder rec;
  rec.On(explorer->events.BeforeViewSwitch, "BeforeViewSwitch");
  rec.On(explorer->events.ViewSwitch, "ViewSwitch");
  // The event has the name of the view (not the View object).
  std::vector<std::string> names;
  auto veto = explorer->events.BeforeViewSwitch.Connect([&](const std::string& newView, bool& cancel) {
    names.push_back(newView);
    cancel = newView == "Unread Messages";
  });
  explorer->CurrentView("unread messages");
  EXPECT_EQ(explorer->CurrentView()->Name(), "Messages");
  explorer->CurrentView(Folder("Inbox")->Views()->Item("By Category"));
  EXPECT_EQ(rec.log, (std::vector<std::string>{"BeforeViewSwitch", "BeforeViewSwitch", "ViewSwitch"}));
  EXPECT_EQ(names, (std::vector<std::string>{"Unread Messages", "By Category"}));
  EXPECT_EQ(explorer->CurrentView()->Name(), "By Category");
  EXPECT_EQ(Folder("Inbox")->CurrentView()->Name(), "By Category");
  EXPECT_EQ(ErrorOf([&] { explorer->CurrentView("Nothing"); }),
            "-2147024809: Could not complete the operation. One or more parameter values are not valid.");

  // The "Current View" menu (30124) presses the current view; running the
  // pressed entry shows the view again, as does the refresh command 1661.
  auto bars = explorer->CommandBars();
  auto popup = std::dynamic_pointer_cast<office::CommandBarPopup>(bars->FindControl(std::nullopt, 30124));
  ASSERT_TRUE(popup);
  auto entries = popup->Controls();
  ASSERT_EQ(entries->Count(), 3);
  std::int32_t pressed = 0;
  for (std::int32_t i = 1; i <= entries->Count(); ++i)
    if (std::static_pointer_cast<office::CommandBarButton>(entries->Item(i))->State() == office::msoButtonDown)
      pressed = i;
  ASSERT_NE(pressed, 0);
  EXPECT_EQ(entries->Item(pressed)->Caption(), "By Category");
  rec.Clear();
  entries->Item(pressed)->Execute();
  bars->FindControl(std::nullopt, 1661)->Execute();
  EXPECT_EQ(rec.log, (std::vector<std::string>{"BeforeViewSwitch", "ViewSwitch", "BeforeViewSwitch", "ViewSwitch"}));
  EXPECT_TRUE(bars->FindControl(std::nullopt, 9340));
}

TEST_F(ExplorerTest, OpeningActivatingAndClosing) {
  Load("sample.xml", 14);
  auto inboxWindow = app->Explorers()->Item(1);
  auto calendarWindow = app->Explorers()->Item(2);
  auto itemWindow = app->Inspectors()->Item(1);
  EXPECT_EQ(app->ActiveExplorer(), inboxWindow);
  Recorder rec;
  rec.On(app->Explorers()->events.NewExplorer, "NewExplorer");
  rec.On(inboxWindow->events.Activate, "Inbox.Activate");
  rec.On(inboxWindow->events.Deactivate, "Inbox.Deactivate");
  rec.On(calendarWindow->events.Activate, "Calendar.Activate");
  rec.On(calendarWindow->events.Deactivate, "Calendar.Deactivate");

  // A new window: announced before it shows, then activated.
  ExplorerPtr announced;
  auto c = app->Explorers()->events.NewExplorer.Connect([&](ExplorerPtr e) {
    announced = e;
    EXPECT_FALSE(Win().IsWindowVisible(e->Hwnd()));
    EXPECT_EQ(e->CurrentFolder()->Name(), "Contacts");
  });
  auto contacts = session->OpenExplorer(Folder("Contacts"));
  EXPECT_EQ(announced, contacts);
  EXPECT_EQ(rec.log, (std::vector<std::string>{"NewExplorer", "Inbox.Deactivate"}));
  EXPECT_EQ(app->ActiveExplorer(), contacts);
  EXPECT_EQ(app->ActiveWindow().Get(), contacts);
  rec.Clear();
  session->Activate(calendarWindow);
  EXPECT_EQ(rec.log, std::vector<std::string>{"Calendar.Activate"});
  EXPECT_EQ(app->ActiveExplorer(), calendarWindow);

  // Closing: the window leaves Explorers before its Close event.
  std::vector<std::int32_t> countsAtClose;
  auto counting = [&] { countsAtClose.push_back(app->Explorers()->Count()); };
  auto c1 = contacts->events.Close.Connect(counting);
  auto c2 = calendarWindow->events.Close.Connect(counting);
  auto c3 = inboxWindow->events.Close.Connect(counting);
  std::vector<std::string> order;
  auto q = app->events.Quit.Connect([&] { order.push_back("Quit"); });
  auto c4 = inboxWindow->events.Close.Connect([&] { order.push_back("Inbox.Close"); });
  session->CloseExplorer(contacts);
  contacts.reset();
  const platform::HWND calendarHwnd = calendarWindow->Hwnd();
  calendarWindow->Close();
  EXPECT_FALSE(Win().IsWindow(calendarHwnd));
  EXPECT_EQ(ErrorOf([&] { calendarWindow->Caption(); }),
            "-2147467259: The Explorer has been closed and cannot be used for further operations. Review your "
            "code and restart Outlook.");
  // The item window keeps Outlook running when the last main window goes...
  session->CloseExplorer(inboxWindow);
  EXPECT_EQ(countsAtClose, (std::vector<std::int32_t>{2, 1, 0}));
  EXPECT_FALSE(app->HasQuit());
  EXPECT_FALSE(app->ActiveExplorer());
  EXPECT_EQ(app->ActiveWindow().Get(), itemWindow);
  // ...until it closes too.
  EXPECT_TRUE(session->CloseInspector(itemWindow));
  EXPECT_EQ(order, (std::vector<std::string>{"Inbox.Close", "Quit"}));
  EXPECT_TRUE(app->HasQuit());
}

TEST_F(ExplorerTest, QuitClosesItemWindowsThenMainWindows) {
  Load("sample.xml", 11);
  std::vector<std::string> order;
  auto c1 = app->Inspectors()->Item(1)->events.Close.Connect([&] { order.push_back("Inspector.Close"); });
  auto c2 = app->Explorers()->Item(1)->events.Close.Connect([&] { order.push_back("Explorer1.Close"); });
  auto c3 = app->Explorers()->Item(2)->events.Close.Connect([&] { order.push_back("Explorer2.Close"); });
  auto c4 = app->events.Quit.Connect([&] { order.push_back("Quit"); });
  auto c5 = app->AfterQuit.Connect([&] { order.push_back("AfterQuit"); });
  // An unsaved change makes Outlook ask; Cancel stops the exit.
  app->Inspectors()->Item(1)->CurrentItem()->Categories("Urgent");
  machine->ui().WillAnswer(platform::IDCANCEL);
  EXPECT_FALSE(session->Quit());
  EXPECT_TRUE(order.empty());
  machine->ui().WillAnswer(platform::IDNO);
  EXPECT_TRUE(session->Quit());
  EXPECT_EQ(order,
            (std::vector<std::string>{"Inspector.Close", "Explorer1.Close", "Explorer2.Close", "Quit", "AfterQuit"}));
  EXPECT_EQ(app->Explorers()->Count(), 0);
  EXPECT_EQ(Fixture("trip")->Categories(), "Travel, Personal");
}

TEST_F(ExplorerTest, Selection) {
  Load("small.xml", 12);
  auto explorer = Main();
  std::int32_t changes = 0;
  auto c = explorer->events.SelectionChange.Connect([&] { ++changes; });
  auto before = explorer->Selection();
  session->Select(explorer, {Fixture("budget")});
  EXPECT_EQ(changes, 0);  // the same selection
  session->Select(explorer, {Fixture("trip"), Fixture("minutes"), Fixture("plan"), Fixture("trip")});
  EXPECT_EQ(changes, 1);
  auto selection = explorer->Selection();
  ASSERT_EQ(selection->Count(), 2);  // not the item of another folder, not twice
  EXPECT_EQ(selection->Item(1)->Subject(), "RE: Trip to Lisbon");
  EXPECT_EQ(selection->Item(2)->Subject(), "Minutes");
  EXPECT_EQ(before->Count(), 1);  // a Selection keeps what was selected when it was taken
  EXPECT_EQ(selection->Parent(), explorer);
  // A selected item that goes leaves the selection.
  Fixture("trip")->Delete();
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(explorer->Selection()->Count(), 1);
  EXPECT_EQ(ErrorOf([&] { selection->Item(3); }), "-2147352565: Array index out of bounds.");
  // Copying or cutting the selection can be refused.
  auto refuseCut = explorer->events.BeforeItemCut.Connect([](bool& cancel) { cancel = true; });
  EXPECT_TRUE(session->CopySelection(explorer));
  EXPECT_FALSE(session->CutSelection(explorer));
  session->Select(explorer, {});
  EXPECT_EQ(explorer->Selection()->Count(), 0);
}

// Once a shown window's list shows the folder's items, Outlook reports the
// selection, also the one made before anyone listened (an add-in connects
// after the windows of the start opened).
TEST_F(ExplorerTest, AShownWindowReportsItsSelectionOnceItsListShows) {
  for (std::int32_t version : {11, 12, 14, 15}) {
    SCOPED_TRACE(version);
    Load("small.xml", version);
    auto explorer = Main();
    std::int32_t changes = 0;
    auto c = explorer->events.SelectionChange.Connect([&] { ++changes; });
    EXPECT_EQ(changes, 0) << "not before the message loop turns";
    session->DoEvents();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(explorer->Selection()->Item(1)->Subject(), "Budget 2012");
    session->DoEvents();
    EXPECT_EQ(changes, 1) << "once";
    // A window opened later does the same.
    std::int32_t laterChanges = 0;
    auto later = session->OpenExplorer(Folder("Inbox"));
    auto c2 = later->events.SelectionChange.Connect([&] { ++laterChanges; });
    EXPECT_EQ(laterChanges, 0);
    session->DoEvents();
    EXPECT_EQ(laterChanges, 1);
    EXPECT_EQ(changes, 1);
  }
}

// Every folder switch reports the selection once the new folder's list
// shows, also when it stays empty.
TEST_F(ExplorerTest, EveryFolderSwitchReportsTheSelection) {
  LoadText(R"(<Mailbox><Store Name="S">
    <Folder Name="Inbox" Default="Inbox"/><Folder Name="Empty" ItemType="Mail"/>
  </Store><Explorer Folder="Inbox"/></Mailbox>)");
  auto explorer = Main();
  session->DoEvents();
  std::int32_t changes = 0;
  auto c = explorer->events.SelectionChange.Connect([&] { ++changes; });
  ASSERT_TRUE(session->SwitchFolder(explorer, Folder("\\\\S\\Empty")));
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(explorer->Selection()->Count(), 0);
  ASSERT_TRUE(session->SwitchFolder(explorer, Folder("Inbox")));
  EXPECT_EQ(changes, 2);
}

// The user leaving a folder ends its Instant Search: the box is emptied and
// the new folder lists its own items.
TEST_F(ExplorerTest, AFolderSwitchEndsTheInstantSearch) {
  for (std::int32_t version : {12, 14, 15}) {
    SCOPED_TRACE(version);
    Load("small.xml", version);
    auto explorer = Main();
    explorer->Search("budget");
    ASSERT_EQ(explorer->HostActiveSearch().query, "budget");
    auto projects = Folder("\\\\Mailbox - Anna Lee\\Inbox\\Projects");
    std::string textAtSwitch = "unread";
    auto c = explorer->events.FolderSwitch.Connect([&] { textAtSwitch = explorer->InstantSearchText(); });
    ASSERT_TRUE(session->SwitchFolder(explorer, projects));
    EXPECT_EQ(textAtSwitch, "") << "the search ended before the folder shows";
    EXPECT_EQ(explorer->InstantSearchText(), "");
    EXPECT_EQ(explorer->HostActiveSearch().query, "");
    EXPECT_EQ(explorer->HostListedItems(), explorer->ShownView()->Rows());
    EXPECT_FALSE(explorer->HostListedItems().empty());
    // Typed and not yet run, a text goes too and runs nothing later.
    session->TypeSearch(explorer, "plan");
    ASSERT_TRUE(session->SwitchFolder(explorer, Folder("Inbox")));
    session->DoEvents();
    EXPECT_EQ(explorer->InstantSearchText(), "");
    EXPECT_EQ(explorer->HostActiveSearch().query, "");
  }
}

// The item context menus of a main window give their controls the
// selection; Outlook's other context menus leave the window's context.
TEST_F(ExplorerTest, ItemContextMenusGiveTheSelectionAsTheirContext) {
  Load("small.xml", 15);
  auto explorer = Main();
  session->Select(explorer, {Fixture("budget")});
  for (const char* idMso : {"ContextMenuMailItem", "ContextMenuMultipleItems", "ContextMenuTaskItem"}) {
    SCOPED_TRACE(idMso);
    const office::ObjectRef ref = explorer->ContextMenuRef(idMso);
    ASSERT_EQ(ref.Kind(), office::ObjectKind::Selection);
    EXPECT_EQ(ref.TypeName(), "Selection");
    const auto selection = ref.As<outlook::Selection>();
    EXPECT_EQ(selection->Parent(), explorer);
    ASSERT_EQ(selection->Count(), 1);
    EXPECT_EQ(selection->Item(1)->Subject(), "Budget 2012");
  }
  for (const char* idMso : {"ContextMenuFolder", "ContextMenuStore", "TabMail"})
    EXPECT_TRUE(explorer->ContextMenuRef(idMso).IsNothing()) << idMso;
}

TEST_F(ExplorerTest, WindowTreeByVersion) {
  for (const std::int32_t version : kVersions) {
    SCOPED_TRACE(version);
    Load("small.xml", version);
    auto explorer = Main();
    auto& w = Win();
    const platform::HWND main = explorer->Hwnd();
    EXPECT_EQ(w.GetClassName(main), "rctrl_renwnd32");
    // The item list.
    const platform::HWND container = w.GetDlgItem(main, version == 11 ? 105 : 106);
    const platform::HWND list = w.GetDlgItem(w.GetDlgItem(container, 101), 4704);
    EXPECT_EQ(list, explorer->ItemListHwnd());
    EXPECT_EQ(w.GetClassName(list), "SUPERGRID");
    // The Instant Search box, from Outlook 2007 on.
    platform::HWND box = 0;
    if (version >= 12) {
      const platform::HWND searchHost =
          version == 12 ? w.GetDlgItem(w.GetDlgItem(container, 101), 1) : w.GetDlgItem(main, 1);
      const platform::HWND doc = w.FindWindowEx(searchHost, 0, "NetUINativehWndHost", "NUIDocumentWindow");
      const platform::HWND netUi = w.FindWindowEx(doc, 0, "NetUIhWnd", nullptr);
      for (platform::HWND sink = w.FindWindowEx(netUi, 0, "NetUICtrlNotifySink", nullptr); sink && !box;
           sink = w.FindWindowEx(netUi, sink, "NetUICtrlNotifySink", nullptr))
        box = w.FindWindowEx(sink, 0, version == 12 ? "RichEdit20W" : "RichEdit60W", nullptr);
      EXPECT_TRUE(w.IsWindowVisible(box));
    }
    EXPECT_EQ(box, explorer->InstantSearchHwnd());
    session->TypeSearch(explorer, "budget");
    EXPECT_EQ(explorer->InstantSearchText(), version >= 12 ? "budget" : "");
    // Command-bar docks in the window on Outlook 2003 and 2007 only.
    const bool docks = w.FindWindowEx(main, 0, "MsoCommandBarDock", "MsoDockTop") != 0;
    EXPECT_EQ(docks, version <= 12);
    // A caption written into the window is the Explorer's Caption.
    const std::string caption = explorer->Caption();
    platform::LRESULT result = 0;
    EXPECT_NE(
        w.SendMessageTimeout(main, platform::WM_SETTEXT, 0, reinterpret_cast<platform::LPARAM>((caption + "2").c_str()),
                             platform::SMTO_BLOCK | platform::SMTO_ABORTIFHUNG, 1000, &result),
        0);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(explorer->Caption(), caption + "2");
  }
}

TEST_F(ExplorerTest, FrameActionsAndTheirBeforeEvents) {
  Load("small.xml", 14);
  auto explorer = Main();
  bool refuse = true;
  auto c1 = explorer->events.BeforeMinimize.Connect([&](bool& cancel) { cancel = refuse; });
  auto c2 = explorer->events.BeforeMove.Connect([&](bool& cancel) { cancel = refuse; });
  session->Minimize(explorer);
  EXPECT_EQ(explorer->WindowState(), olNormalWindow);
  EXPECT_FALSE(explorer->UserMove(10, 10));
  refuse = false;
  session->Minimize(explorer);
  EXPECT_EQ(explorer->WindowState(), olMinimized);
  session->Restore(explorer);
  EXPECT_EQ(explorer->WindowState(), olNormalWindow);
  EXPECT_TRUE(explorer->UserMove(10, 20));
  EXPECT_EQ(explorer->Left(), 10);
  EXPECT_EQ(explorer->Top(), 20);
  explorer->Width(900);
  EXPECT_EQ(explorer->Width(), 900);
  explorer->WindowState(olMaximized);
  EXPECT_EQ(explorer->WindowState(), olMaximized);
}

TEST_F(ExplorerTest, ItemContextMenuOfOutlook2007) {
  for (const std::int32_t version : kVersions) {
    SCOPED_TRACE(version);
    Load("small.xml", version);
    std::int32_t raised = 0;
    office::CommandBarPtr shown;
    auto c = app->events.ItemContextMenuDisplay.Connect([&](office::CommandBarPtr bar, SelectionPtr selection) {
      ++raised;
      shown = bar;
      EXPECT_EQ(selection->Count(), 1);
      // The add-in puts its popup where Outlook's "Categor&ize" is.
      auto categorize = bar->Controls()->Item("Categor&ize");
      auto popup = bar->Controls()->Add(office::msoControlPopup, std::nullopt, std::nullopt, categorize->Index(), true);
      popup->Caption("Quillory");
    });
    auto bar = session->ItemContextMenu(Main());
    if (version == 12) {
      ASSERT_TRUE(bar);
      EXPECT_EQ(raised, 1);
      EXPECT_EQ(shown, bar);
      EXPECT_EQ(bar->Controls()->Item(7)->Caption(), "Quillory");
      EXPECT_EQ(bar->ShowPopupCount(), 1);
      // A second right-click builds a new menu.
      auto again = session->ItemContextMenu(Main());
      EXPECT_NE(again, bar);
      EXPECT_TRUE(bar->Deleted());
    } else {
      EXPECT_FALSE(bar);
      EXPECT_EQ(raised, 0);
    }
  }
}

}  // namespace
}  // namespace qy::outlook::testing
