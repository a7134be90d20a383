; The Windows installer of Orbillo, made by makensis from the install tree (the target
; orbillo-installer of the Windows build, cmake/windows-install.cmake, names every define).
;
; It installs for the player alone, into their own programs folder
; (%LOCALAPPDATA%\Programs\Orbillo), and asks for no administrator rights: the game keeps its
; winners list beside itself, which it can do only in a folder the player may write. An install
; for all users would have to ask every administrator for elevation before the first page, and
; would leave each player's list in their data folder instead; it is not offered.
;
; Silent use, as a deployment tool or the test makes it:
;   Orbillo-VERSION-setup.exe /S [/D=FOLDER]      install (FOLDER last and unquoted)
;   "FOLDER\uninstall.exe" /S                     uninstall, as the list of programs does

; A 64-bit installer for a 64-bit game: on a 32-bit Windows, where the game cannot run, Windows
; refuses it at once.
Target amd64-unicode
SetCompressor /SOLID lzma
; The files keep no time of their own in the installer, so that a build of the same tree gives
; the same installer; Windows gives them the time they were installed at.
SetDateSave off

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Orbillo"

!define MULTIUSER_EXECUTIONLEVEL Standard
!define MULTIUSER_INSTALLMODE_INSTDIR "Orbillo"
; A new install goes where the last one went.
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_KEY "${UNINSTALL_KEY}"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_VALUENAME "InstallLocation"
!define MULTIUSER_MUI
!include MultiUser.nsh
!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh

Name "Orbillo"
OutFile "${OUTFILE}"
BrandingText "Orbillo ${VERSION}"
ShowInstDetails nevershow
ShowUninstDetails nevershow

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_WELCOMEFINISHPAGE_BITMAP "${SIDE_PICTURE}"
!define MUI_ABORTWARNING

!define MUI_WELCOMEPAGE_TEXT "Orbillo is a puzzle game: a board of 9 by 9 squares, balls of seven \
colours that move along free paths, and lines of five that vanish.$\r$\n$\r$\nSetup installs \
Orbillo ${VERSION} for you alone, in a folder of your own; it needs no administrator rights.\
$\r$\n$\r$\n$_CLICK"
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${TREE}/LICENSE.txt"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\orbillo.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Start Orbillo"
!define MUI_FINISHPAGE_SHOWREADME "$INSTDIR\README.txt"
!define MUI_FINISHPAGE_SHOWREADME_TEXT "Show the README"
!define MUI_FINISHPAGE_SHOWREADME_NOTCHECKED
!insertmacro MUI_PAGE_FINISH

!define MUI_UNCONFIRMPAGE_TEXT_TOP "Orbillo will be removed from the folder below. Your winners \
list, the file Winn, stays in it if the game saved one there. Click Uninstall to start."
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "English"

; What Explorer's properties say of the installer, in the language of the program's own.
VIProductVersion "${VERSION_QUAD}"
VIFileVersion "${VERSION_QUAD}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductName" "Orbillo"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileDescription" "Orbillo ${VERSION} Setup"
VIAddVersionKey /LANG=${LANG_ENGLISH} "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "LegalCopyright" "${COPYRIGHT}"

Function .onInit
  ; MultiUser chooses the folder; one given with /D= stays the player's choice.
  StrCpy $0 $INSTDIR
  !insertmacro MULTIUSER_INIT
  ${If} $0 != ""
    StrCpy $INSTDIR $0
  ${EndIf}
FunctionEnd

Function un.onInit
  !insertmacro MULTIUSER_UNINIT
FunctionEnd

Section "Orbillo"
  ; An earlier install is taken away by its own uninstaller first, so that no file the new
  ; version no longer has stays behind. It leaves the winners list, and waits here (_?=) in
  ; place, which is why its own file is removed after it.
  ReadRegStr $1 SHCTX "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $1 != ""
  ${AndIf} ${FileExists} "$1\uninstall.exe"
    ExecWait '"$1\uninstall.exe" /S _?=$1'
    Delete "$1\uninstall.exe"
  ${EndIf}

  SetOutPath "$INSTDIR"
  !include "${LISTS}/install.nsh"
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  ; One entry straight in the Start menu's programs, as Windows 8 and later want it; no icon on
  ; the desktop.
  CreateShortcut "$SMPROGRAMS\Orbillo.lnk" "$INSTDIR\orbillo.exe" "" "$INSTDIR\orbillo.exe" 0 \
    SW_SHOWNORMAL "" "A puzzle game of coloured balls and lines of five"

  ; The entry in Settings > Apps and in Programs and Features.
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "Orbillo"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\orbillo.exe,0"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $2 $3 $4
  IntFmt $2 "0x%08X" $2
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" $2
SectionEnd

; A file the game makes beside itself, and the temporary file it writes it through first.
!macro RunFile NAME
  Delete "$INSTDIR\${NAME}"
  Delete "$INSTDIR\${NAME}.??????.tmp"
!macroend

Section "Uninstall"
  ; Windows keeps a running program's file: while the game runs, nothing is removed, or the
  ; entry would go and leave half an install behind.
  retry:
  ClearErrors
  Delete "$INSTDIR\orbillo.exe"
  ${If} ${Errors}
  ${AndIf} ${FileExists} "$INSTDIR\orbillo.exe"
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "Orbillo is running. Close it, then click Retry." \
      /SD IDCANCEL IDRETRY retry
    Abort "Orbillo is running."
  ${EndIf}
  ; Every file and folder the installer put here, by name, the deepest first.
  !include "${LISTS}/uninstall.nsh"
  ; What the game writes beside itself and removes as it ends, should a run have been cut
  ; short; and what a save cut short left. The winners list, Winn, and the copies of lists it
  ; could not read, Winn.unreadable-N, are the player's and stay.
  !insertmacro RunFile "Zuviz.mid"
  !insertmacro RunFile "J.wav"
  !insertmacro RunFile "N.wav"
  !insertmacro RunFile "D.wav"
  !insertmacro RunFile "C.wav"
  Delete "$INSTDIR\Winn.??????.tmp"
  Delete "$INSTDIR\uninstall.exe"
  ; Only an empty folder goes: one that holds the player's list stays with it.
  RMDir "$INSTDIR"

  Delete "$SMPROGRAMS\Orbillo.lnk"
  DeleteRegKey SHCTX "${UNINSTALL_KEY}"
SectionEnd
