@echo off
rem hello.bat: greets each name given on the command line.
:: A :: line is the usual comment; don't mind the apostrophe.
setlocal enabledelayedexpansion

set "GREETING=Hello"
if not defined GREETING set GREETING=Hi
set /a COUNT=0

if "%~1"=="" goto usage
if /i "%1" == "--help" goto usage

:loop
if "%~1"=="" goto done
set /a COUNT+=1
call :greet "%~1"
shift
goto loop

:greet
echo %GREETING%, %~1! (greeting number !COUNT!)
echo 100%% sure & echo the ^& is text
if exist "%TEMP%\hello.log" echo %~1>>"%TEMP%\hello.log"
exit /b 0

:usage
echo usage: %~nx0 NAME... 1>&2
for %%f in (*.txt) do (
    echo found %%~nxf
) 
if errorlevel 1 (
    rem nothing was found
    exit /b 2
) else (
    echo done
)
goto :eof

:done
echo greeted %COUNT% people
endlocal
