// The program body: create the application object and the main window, then
// run the message loop until the window closes.

#include "application.h"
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
    return app.Run();
}
