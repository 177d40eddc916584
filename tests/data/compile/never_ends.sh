#!/bin/sh
# Never ends on its own.
exec sleep 600
