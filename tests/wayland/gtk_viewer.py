# A page viewer made as GTK 3 applications are: one instance per session
# (GApplication on the session bus), so that opening a page while it runs
# hands the page to the running instance, whose window then asks the
# compositor to come to the front with the token the caller got
# (DESKTOP_STARTUP_ID, which GTK 3 passes along). Each page it is given is
# added as a line to the file named by QUILLORA_VIEWER_LOG once the
# compositor has handled the window's request to come to the front.
#   gtk_viewer.py PAGE
import os
import sys

import gi

gi.require_version("Gdk", "3.0")
gi.require_version("Gtk", "3.0")
from gi.repository import Gdk, Gio, GLib, Gtk  # noqa: E402

GLib.set_prgname("quillora-page-viewer")


class Viewer(Gtk.Application):
    def __init__(self):
        super().__init__(application_id="org.example.QuilloraPageViewer",
                         flags=Gio.ApplicationFlags.HANDLES_OPEN)
        self.window = None

    def do_open(self, files, count, hint):
        if self.window is None:
            self.window = Gtk.ApplicationWindow(application=self, title="Page viewer")
            self.window.set_default_size(300, 200)
            self.window.show_all()
        self.window.present()
        # A round trip: the compositor has answered the request by now.
        Gdk.Display.get_default().sync()
        with open(os.environ["QUILLORA_VIEWER_LOG"], "a") as log:
            for page in files:
                log.write(page.get_path() + "\n")


sys.exit(Viewer().run(sys.argv))
