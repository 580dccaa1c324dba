# The shipped package: Quillfetcher by Tavren Software.
set(PKG_APP_NAME "Quillfetch")          # short name: registry key, shortcuts, data folder
set(PKG_APP_FULL_NAME "Quillfetcher")   # complete name: captions, DisplayName, per-user folder
set(PKG_PUBLISHER "Tavren Software")
set(PKG_VERSION "1.2.0.0")
set(PKG_HELP_LINK "https://www.tavrensoftware.com/apps/")
set(PKG_UPDATE_LINK "https://www.tavrensoftware.com/apps/")
set(PKG_SUPPORT_LINK "https://www.tavrensoftware.com/contact/")
set(PKG_EXECUTABLE "Quillrun.exe")

set(PKG_INSTALL_SUPPORT ThisUser)       # Both, AllUser or ThisUser
set(PKG_ENABLE_UNINSTALLER ON)
set(PKG_ADD_RECORD_TO_REGISTRY ON)
set(PKG_ALLOW_CUSTOM_PATH ON)
set(PKG_ALLOW_OPTIONS OFF)
set(PKG_ALLOW_EXTENSIONS OFF)
set(PKG_ALLOW_CREATE_SHORTCUT ON)
set(PKG_HAS_EULA ON)

# Captions of the three options and extensions; empty hides the check box.
set(PKG_OPTION1 "")
set(PKG_OPTION2 "")
set(PKG_OPTION3 "")
set(PKG_EXTENSION1 "")
set(PKG_EXTENSION2 "")
set(PKG_EXTENSION3 "")
