// The profile poster lives beside the realtime-database layer.
#pragma once
#include "online/RealtimeDBController.h"
