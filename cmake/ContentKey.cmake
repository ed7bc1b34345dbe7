# The content key that enciphers the song charts. These are the defaults; a build can set its own
# with -DSONGROAD_CONTENT_PASSWORD=... -DSONGROAD_CONTENT_SALT=... (charts must be made with the same key).
# The password is 22 printable ASCII characters; the salt is 8 bytes written as 16 hex digits.
set(SONGROAD_CONTENT_PASSWORD "Sr9!roadMelody#Kx42Lq7" CACHE STRING "Password of the chart cipher")
set(SONGROAD_CONTENT_SALT "5a17c3e90b4d2f68" CACHE STRING "Salt of the chart cipher, 8 bytes in hex")
