// Terminal front end: see terminal_platform.h.
