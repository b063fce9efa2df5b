// Toasts: seven added at once into the default viewport (the newest five shown).
import { Toaster } from "../../ui/toaster";
import { toast } from "../../ui/toast-store";

export function ToastsRow() {
  return (
    <div>
      <button
        data-zuno="button"
        id="add-seven"
        onClick={() => {
          for (let n = 1; n <= 7; n += 1) toast(`Toast ${n}`, { duration: 0 });
        }}
      >
        add seven
      </button>
      <button data-zuno="button" id="add-short" onClick={() => toast("Short", { variant: "success" })}>
        add one
      </button>
      <Toaster />
    </div>
  );
}
