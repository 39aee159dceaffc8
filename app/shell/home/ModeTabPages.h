#pragma once

class QWidget;

namespace kelto {

class BasePage;

// The page of each tab of the home page (tab indexes of ModeTabs.h; 99 and any
// other index give the empty page), made with its state.
BasePage* createModeTabPage(int tabIndex, QWidget* parent = nullptr);

// The settings' home page of the main page.
BasePage* createSettingHomePage(QWidget* parent = nullptr);

}  // namespace kelto
