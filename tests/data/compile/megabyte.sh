#!/bin/sh
# Prints a megabyte.
head -c 1048576 /dev/zero | tr "\\000" x
