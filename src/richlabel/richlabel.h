// Rich-text label module. Include the headers of this folder directly.
#pragma once
