// The menu document of the ribbon's dynamic-menu tests.
#pragma once

namespace qy::test {

// A menu document as the loader leaves it: every entry with its kind,
// menus, criteria and BeginGroup.
inline const char* kMenuDoc = R"(<Node Level="0" Criteria="" Priority="1">
  <Tools Caption="Tools" Criteria="" MenuType="" PopupType="255" Priority="4" BeginGroup="0" DescriptionText="">
    <Tools.1 Caption="Help" Criteria="x" MenuType="Help" PopupType="255" Priority="4" BeginGroup="0" DescriptionText="Help"/>
  </Tools>
  <Node.1 Caption="A" Criteria="A" MenuType="Category" PopupType="255" Priority="1" BeginGroup="0" DescriptionText="AddPathToComboBar"/>
  <Node.2 Caption="&amp;Finance" Criteria="#Group.Menu.Item#" MenuType="Category" PopupType="255" Priority="1" BeginGroup="0" DescriptionText="">
    <Node.2.1 Caption="All Finance" Criteria="#Group.Menu.Item#" MenuType="Category" PopupType="255" Priority="2" BeginGroup="0" DescriptionText="AddPathToComboBar"/>
    <Node.2.2 Caption="Inner" Criteria="#Group.Menu.Item#" MenuType="Category" PopupType="255" Priority="1" BeginGroup="0" DescriptionText="">
      <Node.2.2.1 Caption="All Inner" Criteria="#Group.Menu.Item#" MenuType="Category" PopupType="255" Priority="2" BeginGroup="0" DescriptionText="AddPathToComboBar"/>
      <Node.2.2.2 Caption="C" Criteria="C" MenuType="Category" PopupType="255" Priority="1" BeginGroup="0" DescriptionText="AddPathToComboBar"/>
      <Node.2.2.3 Caption="D" Criteria="D" MenuType="Category" PopupType="255" Priority="1" BeginGroup="0" DescriptionText="AddPathToComboBar"/>
    </Node.2.2>
    <Node.2.3 Caption="A" Criteria="A" MenuType="Category" PopupType="255" Priority="1" BeginGroup="1" DescriptionText="AddPathToComboBar"/>
    <Node.2.4 Caption="B" Criteria="B" MenuType="Category" PopupType="255" Priority="1" BeginGroup="0" DescriptionText="AddPathToComboBar"/>
    <Node.2.5 Caption="Bob" Criteria="bob@example.com" MenuType="Email Address" PopupType="255" Priority="1" BeginGroup="0" DescriptionText="AddPathToComboBar"/>
  </Node.2>
  <Node.3 Caption="K" Criteria="K" MenuType="Category" PopupType="255" Priority="1" BeginGroup="0" DescriptionText="">
    <Node.3.1 Caption="" Criteria="A" MenuType="Category" PopupType="257" Priority="1" BeginGroup="0" DescriptionText="AddPathToComboBar"/>
    <Node.3.2 Caption="" Criteria="E" MenuType="Category" PopupType="1" Priority="1" BeginGroup="0" DescriptionText="AddPathToComboBar"/>
  </Node.3>
  <Node.4 Caption="Searches" Criteria="#Group.Menu.Item#" MenuType="Outlook Search" PopupType="4" Priority="1" BeginGroup="0" DescriptionText="">
    <Node.4.1 Caption="All Searches" Criteria="#Group.Menu.Item#" MenuType="Outlook Search" PopupType="4" Priority="2" BeginGroup="0" DescriptionText="AddPathToComboBar"/>
    <Node.4.2 Caption="Plans" Criteria="plans" MenuType="Outlook Search" PopupType="4" Priority="1" BeginGroup="0" DescriptionText="AddPathToComboBar"/>
  </Node.4>
  <Node.5 Caption="Any Contacts" Criteria="#Group.Menu.Item#" MenuType="Email Address" PopupType="30" Priority="1" BeginGroup="0" DescriptionText="">
    <Node.5.1 Caption="Any Contacts" Criteria="Ann" MenuType="Email Address" PopupType="30" Priority="2" BeginGroup="0" DescriptionText="AddPathToComboBar"/>
  </Node.5>
  <Node.6 Caption="Blank" Criteria="" MenuType="Category" PopupType="1" Priority="1" BeginGroup="0" DescriptionText="AddPathToComboBar"/>
  <Node.7 Caption="Empty group" Criteria="#Group.Menu.Item#" MenuType="Category" PopupType="1" Priority="1" BeginGroup="0" DescriptionText="">
    <Node.7.1 Caption="All Empty group" Criteria="#Group.Menu.Item#" MenuType="Category" PopupType="1" Priority="2" BeginGroup="0" DescriptionText="AddPathToComboBar"/>
    <Node.7.2 Caption="Search" Criteria="x" MenuType="Outlook Search" PopupType="1" Priority="1" BeginGroup="0" DescriptionText="AddPathToComboBar"/>
  </Node.7>
</Node>)";

}  // namespace qy::test
