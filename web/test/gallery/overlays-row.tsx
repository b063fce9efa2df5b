// Overlays: a dialog holding a self-clearing search field, a menu and a second dialog, and an
// alert dialog.
import { useState } from "react";

import { Button } from "../../ui/button";
import { Dialog, DialogContent, DialogFooter } from "../../ui/dialog";
import { DropdownMenu, DropdownMenuContent, DropdownMenuTrigger } from "../../ui/dropdown-menu";
import { MenuItem } from "../../ui/menu";

export function OverlaysRow() {
  const [open, setOpen] = useState(false);
  const [second, setSecond] = useState(false);
  const [alert, setAlert] = useState(false);
  const [search, setSearch] = useState("");
  return (
    <div style={{ height: "200vh" }}>
      <Button id="open-dialog" onClick={() => setOpen(true)}>
        open dialog
      </Button>
      <Button id="open-alert" onClick={() => setAlert(true)}>
        open alert
      </Button>
      <p id="outside">outside</p>
      <Dialog open={open} onOpenChange={setOpen}>
        <DialogContent title="Edit" description="A dialog of the gallery">
          <input
            id="search"
            aria-label="Search"
            data-escape-clears=""
            value={search}
            onChange={(event) => setSearch(event.target.value)}
            onKeyDown={(event) => {
              if (event.key === "Escape" && search !== "") setSearch("");
            }}
          />
          <DropdownMenu>
            <DropdownMenuTrigger>
              <Button id="more">more</Button>
            </DropdownMenuTrigger>
            <DropdownMenuContent>
              <MenuItem>First</MenuItem>
              <MenuItem>Second</MenuItem>
            </DropdownMenuContent>
          </DropdownMenu>
          <DialogFooter>
            <Button id="open-second" onClick={() => setSecond(true)}>
              open second
            </Button>
            <Button id="save">save</Button>
          </DialogFooter>
        </DialogContent>
      </Dialog>
      <Dialog open={second} onOpenChange={setSecond}>
        <DialogContent title="Second" size="sm">
          <Button id="second-ok" onClick={() => setSecond(false)}>
            ok
          </Button>
        </DialogContent>
      </Dialog>
      <Dialog open={alert} onOpenChange={setAlert}>
        <DialogContent title="Careful" role="alertdialog" hideClose>
          <Button id="alert-ok" onClick={() => setAlert(false)}>
            ok
          </Button>
        </DialogContent>
      </Dialog>
    </div>
  );
}
