#pragma once

// The F9 command: loads a catalog file chosen by number or by name into the
// catalog page, reports what it loaded and lists the catalog on request.
void ChangeCatalog();
