// tirmuna's start-up, step for step as the program body does it, ending at
// the first frame of the main window.

#include "application.h"
#include "startup_common.h"
#include "startupguard.h"
#include "Unit1.h"

int main(int argc, char *argv[])
{
    Startup::keepSessionBusFromAutolaunching();
    Startup::exitPlainlyWithoutDisplay();
    Application app(argc, argv);
    Startup::displayOpened();
    app.Initialize();
    app.CreateForm(Form1);
    FirstFrameExit exitAfterFirstFrame;
    Form1->installEventFilter(&exitAfterFirstFrame);
    return app.Run();
}
