; Two [Code] sections, each under its own #ifdef, as scripts built for several editions have
#define Edition "Full"

[Setup]
AppName=Two Sections
AppVersion=1.0
DefaultDirName={autopf}\TwoSections
OutputBaseFilename=twosections

[Files]
Source: "bin\app.exe"; DestDir: "{app}"; Flags: ignoreversion
Source: "bin\readme.txt"; DestDir: "{app}"; Flags: isreadme

#ifdef Edition
[Code]
function IsFullEdition: Boolean;
begin
  Result := True;
end;
#endif

[Icons]
Name: "{group}\Two Sections"; Filename: "{app}\app.exe"

#if Edition == "Full"
[Code]
procedure CurStepChanged(CurStep: TSetupStep);
begin
  if CurStep = ssPostInstall then
    Log('Installed the full edition');
end;
#endif
