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
!define MUI_PAGE_CUSTOMFUNCTION_LEAVE DirectoryLeave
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

; The folder of the install there already is, as its entry names it, or empty.
Var EarlierFolder
; The folder a run of the game plays in, of this install's and the earlier one's, or empty.
Var RunningIn

Function .onInit
  ; MultiUser chooses the folder; one given with /D= stays the player's choice.
  StrCpy $0 $INSTDIR
  !insertmacro MULTIUSER_INIT
  ${If} $0 != ""
    StrCpy $INSTDIR $0
  ${EndIf}
  ReadRegStr $EarlierFolder SHCTX "${UNINSTALL_KEY}" "InstallLocation"
FunctionEnd

; The identity of the folder on the stack, put in its place: its volume's serial number and its
; file index, as the game names its lock by (src/app/shell/folder_lock_name_windows.cpp makes the
; same name, and the installer's test under Wine runs the two together). Empty when it is no
; folder that can be asked.
Function FolderIdentity
  Exch $0
  Push $1
  Push $2
  Push $3
  Push $4
  Push $5
  ; FILE_READ_ATTRIBUTES, every share mode, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS: looking
  ; keeps nobody from the folder.
  System::Call 'kernel32::CreateFileW(w r0, i 0x80, i 7, p 0, i 3, i 0x02000000, p 0) p .r1'
  StrCpy $0 ""
  ${If} $1 != -1
    ; BY_HANDLE_FILE_INFORMATION: thirteen 32-bit fields.
    System::Call '*(&i52) p .r2'
    System::Call 'kernel32::GetFileInformationByHandle(p r1, p r2) i .r3'
    System::Call 'kernel32::CloseHandle(p r1)'
    ${If} $3 <> 0
      System::Call '*$2(i .r3, i, i, i, i, i, i, i .r4, i, i, i, i .r5, i .r1)'
      ; FILE_ATTRIBUTE_DIRECTORY
      IntOp $3 $3 & 0x10
      ${If} $3 <> 0
        IntFmt $4 "%08x" $4
        IntFmt $5 "%08x" $5
        IntFmt $1 "%08x" $1
        StrCpy $0 "$4-$5$1"
      ${EndIf}
    ${EndIf}
    System::Free $2
  ${EndIf}
  Pop $5
  Pop $4
  Pop $3
  Pop $2
  Pop $1
  Exch $0
FunctionEnd

; Whether a run of the game holds the lock of the folder on the stack: 1 or 0 in its place. The
; lock is a named mutex that the game holds while it runs and the system lets go when it ends;
; one this user may not open is another user's run.
Function FolderInUse
  Call FolderIdentity
  Exch $0
  Push $1
  Push $2
  ${If} $0 == ""
    StrCpy $0 0
  ${Else}
    ; SYNCHRONIZE
    System::Call 'kernel32::OpenMutexW(i 0x00100000, i 0, w "Global\orbillo-folder-$0") p .r1 ?e'
    Pop $2
    ${If} $1 != 0
      System::Call 'kernel32::CloseHandle(p r1)'
      StrCpy $0 1
    ${ElseIf} $2 = 5
      StrCpy $0 1
    ${Else}
      StrCpy $0 0
    ${EndIf}
  ${EndIf}
  Pop $2
  Pop $1
  Exch $0
FunctionEnd

; Sets RunningIn: the chosen folder, or the earlier install's, where a run of the game plays.
Function FindRunningGame
  StrCpy $RunningIn ""
  Push $INSTDIR
  Call FolderInUse
  Pop $0
  ${If} $0 = 1
    StrCpy $RunningIn $INSTDIR
  ${ElseIf} $EarlierFolder != ""
    Push $EarlierFolder
    Call FolderInUse
    Pop $0
    ${If} $0 = 1
      StrCpy $RunningIn $EarlierFolder
    ${EndIf}
  ${EndIf}
FunctionEnd

; Told on the folder's page already, the player can close the game and go on from there.
Function DirectoryLeave
  Call FindRunningGame
  ${If} $RunningIn != ""
    MessageBox MB_OK|MB_ICONEXCLAMATION "Orbillo is running from $RunningIn. Close it, then \
click Install."
    Abort
  ${EndIf}
FunctionEnd

; Moves the player's file of the name on the stack from the earlier folder into the new one,
; unless the new one holds a file of that name, which is never replaced. Across drives the
; system copies it, and removes the first only once the copy is whole.
Function CarryFromEarlierFolder
  Exch $0
  ; MOVEFILE_COPY_ALLOWED | MOVEFILE_WRITE_THROUGH
  System::Call 'kernel32::MoveFileExW(w "$EarlierFolder\$0", w "$INSTDIR\$0", i 0xA) i'
  Pop $0
FunctionEnd

Function un.onInit
  !insertmacro MULTIUSER_UNINIT
FunctionEnd

Section "Orbillo"
  ; While the game runs, in this folder or in the earlier install's, nothing is removed or
  ; written: Windows keeps a running program's files, and an install cut short there would lose
  ; its uninstaller while its entry and shortcut stay. Quiet, the install fails.
  retry:
  Call FindRunningGame
  ${If} $RunningIn != ""
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "Orbillo is running from $RunningIn. Close it, \
then click Retry." /SD IDCANCEL IDRETRY retry
    Abort "Orbillo is running from $RunningIn."
  ${EndIf}

  ; Moving to another folder is told by the folders' identities, not their spellings.
  StrCpy $R0 0
  ${If} $EarlierFolder != ""
    Push $EarlierFolder
    Call FolderIdentity
    Pop $1
    Push $INSTDIR
    Call FolderIdentity
    Pop $2
    ${If} $1 != ""
    ${AndIf} $1 != $2
      StrCpy $R0 1
    ${EndIf}
  ${EndIf}

  ; An earlier install is taken away by its own uninstaller first, so that no file the new
  ; version no longer has stays behind. It leaves the winners list, and waits here (_?=) in
  ; place, which is why its own file is removed after it, and only once it has done its work:
  ; one that stopped (the game was started meanwhile) removed nothing and keeps its install.
  ${If} $EarlierFolder != ""
  ${AndIf} ${FileExists} "$EarlierFolder\uninstall.exe"
    ClearErrors
    ExecWait '"$EarlierFolder\uninstall.exe" /S _?=$EarlierFolder' $1
    ${If} ${Errors}
    ${OrIf} $1 <> 0
      MessageBox MB_OK|MB_ICONSTOP "The install of Orbillo in $EarlierFolder could not be \
removed. Close Orbillo if it runs, then run Setup again." /SD IDOK
      Abort "The install in $EarlierFolder could not be removed."
    ${EndIf}
    Delete "$EarlierFolder\uninstall.exe"
  ${EndIf}

  ; The uninstaller and the entry come first: should a file fail to be written, the entry leads
  ; to an uninstaller that removes what is there.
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

  ClearErrors
  !include "${LISTS}/install.nsh"
  SetOutPath "$INSTDIR"
  ; A file that could not be written was skipped (Ignore, which a quiet install answers): the
  ; game may not run, and the install fails.
  ${If} ${Errors}
    MessageBox MB_OK|MB_ICONSTOP "Some of Orbillo's files could not be written into $INSTDIR. \
Run Setup again." /SD IDOK
    SetErrorLevel 2
  ${EndIf}
  ${GetSize} "$INSTDIR" "/S=0K" $2 $3 $4
  IntFmt $2 "0x%08X" $2
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" $2

  ; Moved to another folder, the game takes the player's winners list along, and the copies of
  ; lists it could not read; the earlier folder goes if nothing else is left in it. A list the
  ; new folder holds already is the one the game reads there, and the earlier one stays, which
  ; the player is told.
  ${If} $R0 = 1
    Push "Winn"
    Call CarryFromEarlierFolder
    FindFirst $1 $2 "$EarlierFolder\Winn.unreadable-*"
    ${DoWhile} $2 != ""
      Push $2
      Call CarryFromEarlierFolder
      FindNext $1 $2
    ${Loop}
    FindClose $1
    RMDir "$EarlierFolder"
    ${If} ${FileExists} "$EarlierFolder\Winn"
      MessageBox MB_OK|MB_ICONINFORMATION "$INSTDIR holds a winners list already, which Orbillo \
shows from now on. The list of the earlier install stays in $EarlierFolder\Winn." /SD IDOK
    ${EndIf}
  ${EndIf}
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
