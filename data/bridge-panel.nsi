; The panel's Windows installer, one per architecture, made by scripts/make-installer.sh from
; the zip's folder:
;   makensis -DARCH=x64|x86 -DVERSION=0.1 -DFILE_VERSION=0.1.0.0 -DFILES=files.nsh
;            -DOUTFILE=setup.exe bridge-panel.nsi
; FILES names the list of the zip's files that the script writes: the macros InstallFiles and
; UninstallFiles, so that exactly those files are removed again and never a folder's whole
; contents (the folder chosen could be one the user keeps other files in).
; Silent: setup.exe /S [/LIBRARY=C:\path\to\their.dll] [/D=C:\folder]
Unicode true
!if "${ARCH}" == "x64"
  Target amd64-unicode
  !define PROGRAM_FILES "$PROGRAMFILES64"
  !define REG_VIEW 64
  !define WIDTH "64-bit"
  !define OTHER_WIDTH "32-bit"
  !define SHORTCUT "Bridge Panel"
  !define OWN_SHORTCUT "Bridge Panel (own library)"
!else if "${ARCH}" == "x86"
  Target x86-unicode
  !define PROGRAM_FILES "$PROGRAMFILES"
  !define REG_VIEW 32
  !define WIDTH "32-bit"
  !define OTHER_WIDTH "64-bit"
  !define SHORTCUT "Bridge Panel (32-bit)"
  !define OWN_SHORTCUT "Bridge Panel (32-bit, own library)"
!else
  !error "ARCH is x64 or x86"
!endif

!define NAME "Bridge Panel"
!define PUBLISHER "The bridge panel developers"
; Both installers' keys apart, so that a 64-bit Windows can hold both panels.
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\BridgePanel-${ARCH}"
!define OWN_LIBRARY_SHORTCUT "$SMPROGRAMS\${OWN_SHORTCUT}.lnk"

!include MUI2.nsh
!include FileFunc.nsh
!include WordFunc.nsh
!include LogicLib.nsh
!include nsDialogs.nsh
!include "${FILES}"

Name "${NAME} ${VERSION} (${WIDTH})"
OutFile "${OUTFILE}"
InstallDir "${PROGRAM_FILES}\${NAME}"
RequestExecutionLevel admin
SetCompressor /SOLID lzma
ManifestDPIAware true
BrandingText "${NAME} ${VERSION}"

VIProductVersion "${FILE_VERSION}"
VIAddVersionKey "ProductName" "${NAME}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "FileDescription" "${NAME} ${WIDTH} installer"
VIAddVersionKey "CompanyName" "${PUBLISHER}"
VIAddVersionKey "LegalCopyright" "MIT License, ${PUBLISHER}"

Var Library
Var LibraryField

!define MUI_ICON "bridge-panel.ico"
!define MUI_UNICON "bridge-panel.ico"
!define MUI_ABORTWARNING
!define MUI_WELCOMEPAGE_TEXT "This installs the ${WIDTH} panel for all users of this computer, \
with a Start-menu entry.$\r$\n$\r$\nA ${WIDTH} panel loads only ${WIDTH} bridge libraries: \
for a ${OTHER_WIDTH} library take the ${OTHER_WIDTH} installer.$\r$\n$\r$\n$_CLICK"
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
Page custom LibraryPage LibraryPageLeave
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Function .onInit
  SetShellVarContext all
  SetRegView ${REG_VIEW}
  ; Without quotes, so that /LIBRARY="C:\a b\x.dll" and "/LIBRARY=C:\a b\x.dll" (as PowerShell
  ; passes it) both give the path: the value runs up to the next option.
  ${GetParameters} $0
  ${WordReplace} $0 '"' "" "+" $0
  ClearErrors
  ${GetOptions} $0 "/LIBRARY=" $Library
  ${If} ${Errors}
    StrCpy $Library ""
  ${EndIf}
  ; A silent install with a library that is not there makes no shortcut that cannot work.
  ${If} ${Silent}
  ${AndIf} $Library != ""
  ${AndIfNot} ${FileExists} $Library
    SetErrorLevel 2
    Quit
  ${EndIf}
FunctionEnd

; The second Start-menu entry: the panel bound to the user's own library (--library "path").
Function LibraryPage
  !insertmacro MUI_HEADER_TEXT "Your own bridge library (optional)" \
    "A second Start-menu entry that starts the panel on your library."
  nsDialogs::Create 1018
  Pop $0
  ${NSD_CreateLabel} 0 0 100% 48u "Choose the library DLL that the entry \
$\"${OWN_SHORTCUT}$\" binds. It must be a ${WIDTH} DLL. Leave the field empty for \
no such entry: $\"${SHORTCUT}$\" always starts the panel on the virtual chip."
  Pop $0
  ${NSD_CreateFileRequest} 0 54u 80% 13u "$Library"
  Pop $LibraryField
  ${NSD_CreateBrowseButton} 82% 53u 18% 15u "Browse..."
  Pop $0
  ${NSD_OnClick} $0 BrowseLibrary
  nsDialogs::Show
FunctionEnd

Function BrowseLibrary
  ${NSD_GetText} $LibraryField $0
  nsDialogs::SelectFileDialog open "$0" "Libraries (*.dll)|*.dll|All files (*.*)|*.*"
  Pop $0
  ${If} $0 != ""
    ${NSD_SetText} $LibraryField $0
  ${EndIf}
FunctionEnd

Function LibraryPageLeave
  ${NSD_GetText} $LibraryField $Library
  ${If} $Library != ""
  ${AndIfNot} ${FileExists} $Library
    MessageBox MB_ICONEXCLAMATION|MB_OK "There is no file $\"$Library$\"."
    Abort
  ${EndIf}
FunctionEnd

Section
  !insertmacro InstallFiles
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\${SHORTCUT}.lnk" "$INSTDIR\bridge-panel.exe"
  ${If} $Library != ""
    CreateShortcut "${OWN_LIBRARY_SHORTCUT}" "$INSTDIR\bridge-panel.exe" '--library "$Library"'
  ${EndIf}

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${NAME} (${WIDTH})"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\bridge-panel.exe,0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Function un.onInit
  SetShellVarContext all
  SetRegView ${REG_VIEW}
FunctionEnd

Section Uninstall
  Delete "$SMPROGRAMS\${SHORTCUT}.lnk"
  Delete "${OWN_LIBRARY_SHORTCUT}"
  !insertmacro UninstallFiles
  Delete "$INSTDIR\uninstall.exe"
  ; Only when empty: whatever the user put there stays.
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
