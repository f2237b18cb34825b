// Compiled into a subsystem library that has no sources yet.
