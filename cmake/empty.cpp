// Keeps the game library non-empty while its rooms fill up.
