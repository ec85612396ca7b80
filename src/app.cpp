// Entry point; everything else lives in the core library. On Windows the
// macro provides WinMain, which hands its arguments to wxEntry.
#include "language.h"
#include "main.h"

#ifdef __WINDOWS__
wxIMPLEMENT_APP(MyApp);
#else
wxIMPLEMENT_APP_NO_MAIN(MyApp);

int main(int argc, char** argv)
{
    AskForGermanTexts();
    return wxEntry(argc, argv);
}
#endif
