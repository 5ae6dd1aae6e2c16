// The mailbox of the custom filter and search folder tests: an unread and a
// read mail in the Inbox, a subfolder, sent mail and a second store.
#pragma once

namespace qy::test {

inline const char* const kSearchFolderMailbox = R"(<Mailbox>
  <Store Name="Mailbox - Anna Lee" Default="True">
    <Folder Name="Inbox" Default="Inbox">
      <Item Id="budget" Class="Mail" Subject="Budget" UnRead="True"/>
      <Item Id="lunch" Class="Mail" Subject="Lunch" UnRead="False"/>
      <Folder Name="Projects"><Item Id="plan" Class="Mail" Subject="Plan" UnRead="True"/></Folder>
    </Folder>
    <Folder Name="Sent Items" Default="SentMail"><Item Id="sent" Class="Mail" Subject="Re: Budget"/></Folder>
  </Store>
  <Store Name="Archive"><Folder Name="Old"><Item Id="old" Class="Mail" Subject="Old"/></Folder></Store>
  <Explorer Folder="Inbox" Selection="budget"/>
</Mailbox>)";

}  // namespace qy::test
