#pragma once
// The names of every text the two windows, their dialogs, the package sheet and the help dialog
// show. One line per text; each language's table gives a text for every name.
#define TAV_TEXT_KEYS(X)                                                                                         \
    /* Both windows */                                                                                          \
    X(ButtonClose) X(ButtonNext) X(ButtonPrevious) X(ButtonInstall) X(ButtonPackageInfo) X(ButtonTerminateAll) \
    X(ProcessesHeader)                                                                                          \
    /* Message dialogs */                                                                                       \
    X(DialogYes) X(DialogNo) X(DialogOk) X(DialogError) X(DialogHelp) X(LogUnwritableText)                      \
    X(AnotherInstallRunningText)                                                                                \
    /* The installer's window */                                                                                \
    X(InstallerCaption) X(InstallerUpdateSuffix)                                                                \
    X(PickHeader) X(PickText) X(PickAllUsers) X(PickThisUser) X(PickDialogTitle) X(PickDialogText)             \
    X(WelcomeTitle) X(WelcomeText)                                                                              \
    X(ProcessesText)                                                                                            \
    X(LicenseHeader) X(LicenseAgree) X(LicenseDisagree) X(LicenseDialogTitle) X(LicenseDialogText)             \
    X(SettingsHeader) X(SettingsPath) X(SettingsShortcuts) X(SettingsDesktop) X(SettingsStartMenu)             \
    X(SettingsOptions) X(SettingsExtensions)                                                                    \
    X(PathDialogTitle) X(PathInvalid) X(PathNeedsAdministrator) X(PathInWindows)                                \
    X(ReadyHeader) X(ReadyText)                                                                                 \
    X(InstallingTitle) X(StepPrepare) X(StepExport) X(StepExtract) X(StepWrite) X(StepVerify)                  \
    X(SuccessHeader) X(SuccessText) X(SuccessOpen)                                                              \
    X(ErrorHeader) X(ErrorText) X(ErrorCleanup) X(CleanupDialogTitle) X(CleanupDialogText)                     \
    X(InstallPathDialogText) X(ParametersDialogText) X(AlreadyRunningTitle) X(AlreadyRunningText)              \
    X(NewerInstalledTitle) X(NewerInstalledText) X(DamagedTitle) X(DamagedText) X(LanguageDialogText)          \
    /* The package sheet */                                                                                     \
    X(SheetCaption) X(SheetTitle) X(SheetCopy) X(SheetCopied)                                                   \
    X(SheetProgram) X(SheetProgramName) X(SheetCompleteName) X(SheetIdentity) X(SheetInstallPath)               \
    X(SheetVersion)                                                                                             \
    X(SheetPublisherInfo) X(SheetPublisher) X(SheetPublisherFolder) X(SheetHelpLink)                            \
    X(SheetSupportLink) X(SheetUpdateLink)                                                                      \
    X(SheetExecutable) X(SheetAppData) X(SheetExecutableName) X(SheetExecutableLocation)                       \
    X(SheetInstallOptions) X(SheetAddUninstaller) X(SheetAddRecord)                                            \
    X(SheetAdditional) X(SheetDesktopShortcut) X(SheetStartMenuShortcut) X(SheetHasEula)                       \
    X(SheetPrevious) X(SheetPreviousLocation) X(SheetPreviousVersion) X(SheetPreviousKind) X(SheetOverride)   \
    X(SheetUserSettings) X(SheetAllowShortcuts) X(SheetAllowPath) X(SheetAllowExtensions) X(SheetAllowOptions) \
    X(SheetInstallSettings) X(SheetInstallSupport) X(SheetInstallPick)                                         \
    X(SheetInstaller) X(SheetInstallerName) X(SheetTrue) X(SheetFalse)                                          \
    /* The uninstaller's window */                                                                              \
    X(UninstallerCaption) X(ButtonUninstall) X(UWelcomeTitle) X(UWelcomeText) X(URemoveData)                   \
    X(UProcessesText) X(UUninstalling) X(UStepDelete) X(UStepRecords)                                          \
    X(USuccessLine) X(USuccessHeader) X(USuccessText) X(UFailHeader) X(UFailText) X(UReportMismatch) X(UNoReport)                              \
    /* The help dialog's lines */                                                                               \
    X(HelpOpening) X(HelpHelp) X(HelpSilent) X(HelpStart) X(HelpStartAfterFinish) X(HelpCloseAfterFinish)     \
    X(HelpInstallPath) X(HelpOption) X(HelpUser) X(HelpForce) X(HelpAllUser) X(HelpAutoDelete) X(HelpLog)      \
    X(HelpLang) X(HelpKeepAppData) X(HelpReport) X(HelpUninstallLog)                                           \
    X(HelpStatusSuccess) X(HelpStatusFailed) X(HelpStatusInvalid) X(HelpStatusInUse) X(HelpStatusCancelled)   \
    X(HelpStatusRunning) X(HelpStatusNewer)                                                                     \
    X(HelpExtract) X(HelpStatusDiskFull) X(HelpStatusNotSupported)                                              \
    /* The installer's checks before it installs, and -extract */                                               \
    X(NotSupportedTitle) X(NotSupportedText) X(DiskFullTitle) X(DiskFullText)                                   \
    X(OtherPublisherTitle) X(OtherPublisherText)                                                                \
    X(ExtractUnusable) X(ExtractNoFolder) X(ExtractNotAbsolute) X(ExtractIsFile) X(ExtractNotEmpty)             \
    X(ExtractNotCreated) X(ExtractNoPackage) X(ExtractFailed) X(ExtractedTitle) X(ExtractedText)                \
    /* The uninstaller's own file and copy, and why an uninstall failed */                                      \
    X(UDamagedTitle) X(UDamagedText) X(UCopyNotStarted) X(UCopyNotMade) X(UCopyChanged)                         \
    X(UFailManifestUnread) X(UFailLinkInFolder) X(UFailManifestOutside) X(UFailFolderUnusable)                  \
    X(UFailLastFile) X(UFailRegistrations) X(UFailRecord) X(UFailDataLink) X(UFailDataUnusable)                 \
    X(UFailReportRefused) X(UFailManifestRefused) X(UFailStillRunning)
