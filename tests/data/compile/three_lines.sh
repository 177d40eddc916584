#!/bin/sh
# Prints three lines and fails.
echo one
echo two
echo three
exit 2
